#include "platform/web/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <sys/stat.h>

namespace ws::web {

// The same code runs under node (the test build), where there is no page: node is online,
// opens no tabs and keeps no IndexedDB.
bool online() {
    return EM_ASM_INT({ return typeof navigator === 'undefined' || navigator.onLine ? 1 : 0; }) != 0;
}

bool openInNewTab(const std::string& url) {
    return EM_ASM_INT({
        if (typeof window === 'undefined') return 0;
        var w = window.open(UTF8ToString($0), '_blank', 'noopener');
        // With noopener the browser gives back null even when the tab opened.
        return 1;
    }, url.c_str()) != 0;
}

bool playerGestured() { return EM_ASM_INT({ return Module.wsGestured ? 1 : 0; }) != 0; }

void canvasCssSize(int& width, int& height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    width = int(std::lround(w));
    height = int(std::lround(h));
}

std::string unmaskedGlRenderer() {
    char buf[256] = {};
    EM_ASM({
        var gl = typeof GLctx !== 'undefined' ? GLctx : null;
        var ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
        var name = ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : '';
        stringToUTF8(name || '', $0, $1);
    }, buf, int(sizeof buf));
    return buf;
}

bool PersistWatch::poll() {
    // The folder's state as one text: every file's path, size and modification time.
    std::string now;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0) continue;
        now += it->path().string();
        now += ' ';
        now += std::to_string(st.st_size);
        now += ' ';
        now += std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        now += '\n';
    }
    if (now == last_) return false;
    last_ = std::move(now);
    syncNow();
    return true;
}

void PersistWatch::syncNow() {
    EM_ASM({ if (Module.wsSync) Module.wsSync(); });
}

} // namespace ws::web
