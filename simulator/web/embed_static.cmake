# Writes OUTPUT, a C++ file holding the page's files as raw string literals, from the files in
# STATIC_DIR. Run by the build whenever one of them changes.
set(entries "")
set(content "")
set(n 0)
foreach(pair "index.html|/|text/html; charset=utf-8"
             "style.css|/style.css|text/css; charset=utf-8"
             "screen.js|/screen.js|text/javascript; charset=utf-8"
             "app.js|/app.js|text/javascript; charset=utf-8"
             "snapshots.js|/snapshots.js|text/javascript; charset=utf-8"
             "shared_events.js|/shared_events.js|text/javascript; charset=utf-8"
             "events_worker.js|/events_worker.js|text/javascript; charset=utf-8")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 file)
  list(GET parts 1 path)
  list(GET parts 2 type)
  file(READ "${STATIC_DIR}/${file}" text)
  string(FIND "${text}" ")page\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the literal's closing delimiter")
  endif()
  string(APPEND content "constexpr char kFile${n}[] = R\"page(${text})page\";\n")
  string(APPEND entries "    {\"${path}\", \"${type}\", {kFile${n}, sizeof kFile${n} - 1}},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Made by the build from simulator/web/static/; edit those files instead.\n"
  "#include \"simulator/web/static_page.h\"\n\n"
  "namespace simulator::web {\n\nnamespace {\n\n${content}\n"
  "constexpr StaticFile kFiles[] = {\n${entries}};\n\n}  // namespace\n\n"
  "const StaticFile* staticFiles(std::size_t* count) {\n"
  "    *count = sizeof kFiles / sizeof kFiles[0];\n    return kFiles;\n}\n\n"
  "}  // namespace simulator::web\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
