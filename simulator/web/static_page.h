#pragma once
// The page, served by the program itself: index.html, style.css and app.js from
// simulator/web/static/, compiled in as strings at build time (no build step of their own).
#include <string_view>

namespace simulator::web {

class GuardedRoutes;

struct StaticFile {
    std::string_view path;  // "/", "/style.css", "/app.js"
    std::string_view contentType;
    std::string_view content;
};

// The compiled-in files (static_files.cpp, made by the build from the folder).
const StaticFile* staticFiles(std::size_t* count);

class StaticPage {
public:
    static void install(GuardedRoutes& routes);
    static const StaticFile* find(std::string_view path);
};

}  // namespace simulator::web
