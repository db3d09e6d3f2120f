// Publishing a finished file under its final name without ever replacing one already there.
#pragma once

namespace ws {

/// Gives the complete, synced file `from` the name `to` as well, unless `to` exists; `from`
/// may be gone afterwards (the caller removes it either way). 0, or the errno value (EEXIST
/// when `to` was there, which is then left as it was).
int publishNoReplace(const char* from, const char* to);

} // namespace ws
