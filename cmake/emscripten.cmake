# WebAssembly with Debian's emscripten, for the browser page (web/):
#   cmake -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
set(QUARVELIN_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's installation")
include(${QUARVELIN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
# Failures are C++ exceptions; without this emscripten would drop them.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
