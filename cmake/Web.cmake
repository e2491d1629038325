# The browser build's libraries and link settings. SDL2, SDL2_mixer and Bullet
# are static emscripten builds in BACKSPIN_WEB_PREFIX (scripts/web.sh makes
# them); glm, nlohmann-json, stb and CLI11 are the system's headers, reached
# through a folder of links so that no other system header comes along.
set(BACKSPIN_WEB_PREFIX "${CMAKE_SOURCE_DIR}/.web-deps/prefix" CACHE PATH "Where the web libraries are installed")
set(BACKSPIN_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder of the page, the code and the data")
set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm nlohmann stb CLI)
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

foreach(lib SDL2 SDL2_mixer BulletSoftBody BulletDynamics BulletCollision LinearMath)
  if(NOT EXISTS ${BACKSPIN_WEB_PREFIX}/lib/lib${lib}.a)
    message(FATAL_ERROR "${BACKSPIN_WEB_PREFIX}/lib/lib${lib}.a is missing: run scripts/web.sh setup")
  endif()
endforeach()

add_library(backspin_web_deps INTERFACE)
target_include_directories(backspin_web_deps SYSTEM INTERFACE
  ${BACKSPIN_WEB_PREFIX}/include ${BACKSPIN_WEB_PREFIX}/include/SDL2 ${BACKSPIN_WEB_PREFIX}/include/bullet
  ${web_headers} ${web_headers}/stb ${CMAKE_SOURCE_DIR}/web/include)
target_link_libraries(backspin_web_deps INTERFACE
  ${BACKSPIN_WEB_PREFIX}/lib/libSDL2_mixer.a ${BACKSPIN_WEB_PREFIX}/lib/libSDL2.a
  ${BACKSPIN_WEB_PREFIX}/lib/libBulletSoftBody.a ${BACKSPIN_WEB_PREFIX}/lib/libBulletDynamics.a
  ${BACKSPIN_WEB_PREFIX}/lib/libBulletCollision.a ${BACKSPIN_WEB_PREFIX}/lib/libLinearMath.a)
# Its clang warns that it takes coroutines from std::experimental (the shim above).
target_compile_options(backspin_web_deps INTERFACE -Wno-deprecated-declarations -Wno-deprecated-experimental-coroutine)

function(backspin_web_executable target)
  file(GLOB fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
  foreach(f IN LISTS fonts)
    get_filename_component(name ${f} NAME)
    list(APPEND preload "SHELL:--preload-file ${f}@/assets/fonts/${name}")
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BACKSPIN_WEB_OUT})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_FUNCTIONS=_main,_backspin_state"
    "-sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString,addRunDependency,removeRunDependency"
    ${preload})
  # The page beside the code, copied again whenever it changes.
  set(page)
  foreach(f index.html backspin-page.js)
    add_custom_command(OUTPUT ${BACKSPIN_WEB_OUT}/${f} DEPENDS ${CMAKE_SOURCE_DIR}/web/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${BACKSPIN_WEB_OUT}/${f})
    list(APPEND page ${BACKSPIN_WEB_OUT}/${f})
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${page})
  # The data file holds the assets: a changed asset links again.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
  
endfunction()

add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${web_headers})
