# The JSON library is header-only: in the WebAssembly build it is taken from the
# system's headers alone, without the rest of the system's include folder.
if(NOT TARGET nlohmann_json::nlohmann_json)
    set(_skirma_json_include "${CMAKE_BINARY_DIR}/json-include")
    file(MAKE_DIRECTORY "${_skirma_json_include}")
    file(CREATE_LINK /usr/include/nlohmann "${_skirma_json_include}/nlohmann" SYMBOLIC)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_skirma_json_include}")
endif()
set(nlohmann_json_VERSION 3.11.2)
