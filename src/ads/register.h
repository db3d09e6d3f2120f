#pragma once

namespace ws {
class Registry;
}

/// Registers every behaviour of the ads folder.
void registerAdsTypes(ws::Registry& r);
