# The build record "Settings/build" (id, number, version, commit, branch), written into the build
# tree's generated assets at configure time and again on every build, so the commit is current.
# The framework reads it from there (KESTRO_GENERATED_ASSETS_DIR), and an installed game from its
# asset folder. The id and number come from KESTRO_BUILD_ID / KESTRO_BUILD_NUMBER in the
# environment when a build machine sets them; otherwise the id is 0 and the number counts commits.
#
# Included from the top-level CMakeLists.txt after the layers; also run as a script (cmake -P) by
# the build step with KESTRO_RECORD_FILE, KESTRO_RECORD_VERSION and KESTRO_RECORD_SOURCE_DIR set.

function(kestro_write_build_record file version source_dir)
  set(commit "")
  set(branch "")
  set(count "0")
  find_program(KESTRO_GIT git)
  if(KESTRO_GIT)
    execute_process(COMMAND ${KESTRO_GIT} rev-parse HEAD WORKING_DIRECTORY ${source_dir}
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(commit "")
    else()
      execute_process(COMMAND ${KESTRO_GIT} rev-parse --abbrev-ref HEAD WORKING_DIRECTORY ${source_dir}
                      OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      execute_process(COMMAND ${KESTRO_GIT} rev-list --count HEAD WORKING_DIRECTORY ${source_dir}
                      OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  set(id "0")
  if(DEFINED ENV{KESTRO_BUILD_ID} AND "$ENV{KESTRO_BUILD_ID}" MATCHES "^[0-9]+$")
    set(id "$ENV{KESTRO_BUILD_ID}")
  endif()
  if(DEFINED ENV{KESTRO_BUILD_NUMBER} AND "$ENV{KESTRO_BUILD_NUMBER}" MATCHES "^[0-9]+$")
    set(count "$ENV{KESTRO_BUILD_NUMBER}")
  endif()
  if(NOT count MATCHES "^[0-9]+$")
    set(count "0")
  endif()
  # Branch names may hold characters YAML treats specially; quote and escape them.
  string(REPLACE "\\" "\\\\" branch "${branch}")
  string(REPLACE "\"" "\\\"" branch "${branch}")
  set(content "# Written by the build (cmake/BuildRecord.cmake); do not edit.\nid: ${id}\nnumber: ${count}\nversion: \"${version}\"\ncommit: \"${commit}\"\nbranch: \"${branch}\"\n")
  set(old "")
  if(EXISTS "${file}")
    file(READ "${file}" old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${file}" "${content}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  kestro_write_build_record("${KESTRO_RECORD_FILE}" "${KESTRO_RECORD_VERSION}" "${KESTRO_RECORD_SOURCE_DIR}")
  return()
endif()

set(KESTRO_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/generated-assets)
set(KESTRO_BUILD_RECORD_FILE ${KESTRO_GENERATED_ASSETS_DIR}/Settings/build.yaml)
kestro_write_build_record(${KESTRO_BUILD_RECORD_FILE} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR})

add_custom_target(kestro_build_record ALL
  COMMAND ${CMAKE_COMMAND} -DKESTRO_RECORD_FILE=${KESTRO_BUILD_RECORD_FILE}
          -DKESTRO_RECORD_VERSION=${PROJECT_VERSION} -DKESTRO_RECORD_SOURCE_DIR=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/BuildRecord.cmake
  BYPRODUCTS ${KESTRO_BUILD_RECORD_FILE}
  COMMENT "Writing the build record"
  VERBATIM)
add_dependencies(framework kestro_build_record)
target_compile_definitions(framework PRIVATE
  KESTRO_GENERATED_ASSETS_DIR="${KESTRO_GENERATED_ASSETS_DIR}"
  KESTRO_APPLICATION_VERSION="${PROJECT_VERSION}")
install(FILES ${KESTRO_BUILD_RECORD_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/kestro/assets/Settings)
