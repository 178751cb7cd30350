# Shared settings for every target of the project.

function(zavro_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# A static library linked into deliverables: `zavro_static_library(name SOURCES ...)`.
function(zavro_static_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    zavro_target_defaults(${name})
endfunction()

# A deliverable shared library, named as the device knows it (NamespaceCore.dll).
function(zavro_deliverable_library name file_name kind)
    add_library(${name} ${kind})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${file_name} PREFIX "" SUFFIX ".dll")
    zavro_target_defaults(${name})
endfunction()

# A deliverable program, named as the device knows it (Explorer.exe). Programs export their
# symbols so that the one copy of the device layer's process state is shared with the libraries
# they load.
function(zavro_deliverable_program name file_name)
    add_executable(${name})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${file_name} SUFFIX ".exe"
                                             ENABLE_EXPORTS ON)
    zavro_target_defaults(${name})
endfunction()
