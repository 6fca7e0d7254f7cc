# talvik_targets_below(OUT FOLDER): every target made by the CMakeLists.txt of FOLDER (a folder
# of the source tree) and of the folders below it, in the order they were added. For the
# functions that act on targets once all of them exist (precompiled headers, units, the link
# list of the layering check).
include_guard(GLOBAL)

function(talvik_targets_below out top)
  set(found "")
  set(directories ${top})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND found ${targets})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
