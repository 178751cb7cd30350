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

# A deliverable shared library, named as the device knows it (NamespaceCore.dll), with the
# resources of res/<file_name>.rc linked in.
function(zavro_deliverable_library name file_name kind)
    add_library(${name} ${kind})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${file_name} PREFIX "" SUFFIX ".dll")
    zavro_target_defaults(${name})
    zavro_add_resources(${name} ${CMAKE_CURRENT_SOURCE_DIR}/res/${file_name}.rc)
    install(TARGETS ${name} DESTINATION ${ZAVRO_INSTALL_PRIVATE_DIR})
endfunction()

# A deliverable program, named as the device knows it (Explorer.exe), with its resources. Programs
# export their symbols so that the one copy of the device layer's process state is shared with the
# libraries they load.
function(zavro_deliverable_program name file_name)
    add_executable(${name})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${file_name} SUFFIX ".exe"
                                             ENABLE_EXPORTS ON)
    zavro_target_defaults(${name})
    zavro_add_resources(${name} ${CMAKE_CURRENT_SOURCE_DIR}/res/${file_name}.rc)
    install(TARGETS ${name} DESTINATION ${ZAVRO_INSTALL_PRIVATE_DIR})
endfunction()

# Links the resources of resource scripts into a deliverable (compiled by rc at build time).
function(zavro_add_resources target)
    set(inputs)
    set(scripts)
    foreach(script ${ARGN})
        get_filename_component(script_path ${script} ABSOLUTE)
        get_filename_component(script_dir ${script_path} DIRECTORY)
        file(GLOB folder_files CONFIGURE_DEPENDS ${script_dir}/*)
        list(APPEND scripts ${script_path})
        list(APPEND inputs ${folder_files})
    endforeach()
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(OUTPUT ${output}
        COMMAND rc ${scripts} -o ${output}
        DEPENDS rc ${inputs}
        COMMENT "Compiling resources of ${target}")
    target_sources(${target} PRIVATE ${output})
endfunction()

# Builds a language file (<name>.<langid>.mui) from resource scripts into the install folder, or
# into `folder` below it, where the language lookup of the deliverables named by FOR looks for it
# (they depend on it, so that building one builds its language file), and installs it there:
#   zavro_add_language_file(target file_name SCRIPTS a.rc... [FOLDER folder] [FOR deliverable...])
# Several scripts make one file for deliverables that share a language file.
function(zavro_add_language_file target file_name)
    cmake_parse_arguments(ARG "" "FOLDER" "SCRIPTS;FOR" ${ARGN})
    set(scripts)
    set(inputs)
    foreach(script ${ARG_SCRIPTS})
        get_filename_component(script_path ${script} ABSOLUTE)
        get_filename_component(script_dir ${script_path} DIRECTORY)
        file(GLOB folder_files CONFIGURE_DEPENDS ${script_dir}/*)
        list(APPEND scripts ${script_path})
        list(APPEND inputs ${folder_files})
    endforeach()
    set(output_dir ${ZAVRO_INSTALL_DIR})
    set(install_dir ${ZAVRO_INSTALL_PRIVATE_DIR})
    if(ARG_FOLDER)
        set(output_dir ${ZAVRO_INSTALL_DIR}/${ARG_FOLDER})
        set(install_dir ${ZAVRO_INSTALL_PRIVATE_DIR}/${ARG_FOLDER})
    endif()
    set(output ${output_dir}/${file_name})
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND rc ${scripts} -o ${output}
        DEPENDS rc ${inputs}
        COMMENT "Compiling language file ${file_name}")
    add_custom_target(${target} ALL DEPENDS ${output})
    foreach(deliverable ${ARG_FOR})
        add_dependencies(${deliverable} ${target})
    endforeach()
    install(FILES ${output} DESTINATION ${install_dir})
endfunction()
