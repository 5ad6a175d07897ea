# Layered libraries: how the build says what may use what, for the engine's
# modules and the game's subsystems alike.
#
#   ridgeway_layers(GROUP <group> LAYERS <layer>... [BELOW <target>...] [EXCLUDE <path>...])
#
# Each layer is the folder <group>/<layer>, built from every .cpp under it
# (but the EXCLUDE paths, relative to <group>/) as the library
# <group>_<layer>. Layers are given lowest first: each links the BELOW
# targets and the layers before it, and nothing after. Its sources see their
# own folder whole, as "<group>/<layer>/...", and of the layers below only
# the headers outside internal/, through folders of links staged in the build
# tree. The source root is never an include path, so an include of a layer
# above, or of another layer's internal/ folder, is a build error: the header
# is not found. A layer without a folder (one still to come) is skipped;
# a folder that is not a layer stops the configure step.
#
# Layers are static libraries linked whole: registration blocks run from
# static initialisers that nothing else refers to (scenes name types only as
# strings), and must reach every program all the same.
#
# Also made: <group>, which brings every layer, and <group>_internals, which
# lets a test program see every layer's folder whole, internal/ included.
function(ridgeway_layers)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "GROUP" "LAYERS;BELOW;EXCLUDE")
    set(group ${arg_GROUP})
    set(root ${PROJECT_SOURCE_DIR}/${group})
    set(stage ${PROJECT_BINARY_DIR}/layers/${group})

    file(GLOB folders LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    foreach(folder IN LISTS folders)
        if(IS_DIRECTORY ${root}/${folder} AND NOT folder IN_LIST arg_LAYERS)
            message(FATAL_ERROR "${group}/${folder} is not in the layer order of ${group}/CMakeLists.txt")
        endif()
    endforeach()

    add_library(${group} INTERFACE)
    add_library(${group}_internals INTERFACE)
    set(below)
    foreach(layer IN LISTS arg_LAYERS)
        set(source_dir ${root}/${layer})
        if(NOT IS_DIRECTORY ${source_dir})
            continue()
        endif()
        set(library ${group}_${layer})

        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
        foreach(path IN LISTS arg_EXCLUDE)
            list(REMOVE_ITEM sources ${root}/${path})
        endforeach()

        set(own ${stage}/own/${layer})
        file(REMOVE_RECURSE ${own})
        file(MAKE_DIRECTORY ${own}/${group})
        file(CREATE_LINK ${source_dir} ${own}/${group}/${layer} SYMBOLIC)

        set(public ${stage}/public/${layer})
        file(REMOVE_RECURSE ${public})
        file(MAKE_DIRECTORY ${public})
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/*.h ${source_dir}/*.inl)
        list(FILTER headers EXCLUDE REGEX "(^|/)internal/")
        foreach(header IN LISTS headers)
            get_filename_component(folder ${public}/${group}/${layer}/${header} DIRECTORY)
            file(MAKE_DIRECTORY ${folder})
            file(CREATE_LINK ${source_dir}/${header} ${public}/${group}/${layer}/${header} SYMBOLIC)
        endforeach()

        add_library(${library} STATIC ${sources})
        ridgeway_precompile(${library})
        target_include_directories(${library} PRIVATE ${own} INTERFACE ${public})
        target_link_libraries(${library} PUBLIC ${arg_BELOW})
        if(below)
            target_link_libraries(${library} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${below}>")
        endif()
        target_include_directories(${group}_internals INTERFACE ${own})
        list(APPEND below ${library})
    endforeach()

    target_link_libraries(${group} INTERFACE ${arg_BELOW} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${below}>")
endfunction()

# Offers `folder` to `target` as "<name>/...", without putting its parent (the
# source root) on the include path.
function(ridgeway_include_as target name folder)
    set(stage ${CMAKE_CURRENT_BINARY_DIR}/include-as/${target})
    file(REMOVE_RECURSE ${stage})
    file(MAKE_DIRECTORY ${stage})
    file(CREATE_LINK ${folder} ${stage}/${name} SYMBOLIC)
    target_include_directories(${target} PRIVATE ${stage})
endfunction()
