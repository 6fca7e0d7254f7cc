/*
 * Looks up the compiled-in files and registers a GET route for each. The handlers point into the
 * array from staticFiles(), so it must outlive the routes.
 */
#include "simulator/web/static_page.h"

#include <httplib.h>

#include <string>

#include "simulator/web/guarded_routes.h"

namespace simulator::web {

const StaticFile* StaticPage::find(std::string_view path) {
    std::size_t count = 0;
    const StaticFile* files = staticFiles(&count);
    for (std::size_t i = 0; i < count; ++i) {
        if (files[i].path == path) {
            return &files[i];
        }
    }
    return nullptr;
}

void StaticPage::install(GuardedRoutes& routes) {
    std::size_t count = 0;
    const StaticFile* files = staticFiles(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const StaticFile& file = files[i];
        // `file` names the array element, so the captured reference outlasts the loop.
        routes.get(std::string(file.path),
                   [&file](const httplib::Request&, httplib::Response& response) {
                       // Browsers may store the file but must revalidate it before reuse.
                       response.set_header("Cache-Control", "no-cache");
                       response.set_content(file.content.data(), file.content.size(),
                                            std::string(file.contentType).c_str());
                   });
    }
}

}  // namespace simulator::web
