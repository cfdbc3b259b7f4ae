# Build facts: the project version, the commit and branch the sources come from, and the build manifest.
#
# Included from the top CMakeLists, it adds the target zs_build_facts, which runs this same file in script
# mode on every build. The script asks git for the commit and branch ("unknown" without git or outside a
# work tree, as in a source tarball) and writes two files into the build tree, each only when its content
# changes, so an unchanged commit rebuilds nothing:
#   generated/BuildManifest.json               the manifest (bundle id, build number, branch, commit,
#                                              engine version, build target)
#   generated/engine/platform/BuildFactsData.h the same facts, and the manifest's text, for the engine
if(CMAKE_SCRIPT_MODE_FILE)
  set(commit "unknown")
  set(branch "unknown")
  find_program(GIT_PROGRAM git)
  # Only the sources' own repository counts, not one that happens to hold an unpacked tarball.
  if(GIT_PROGRAM)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${SOURCE_DIR} rev-parse --show-toplevel
      OUTPUT_VARIABLE top RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT rc EQUAL 0)
      set(top "")
    endif()
    file(REAL_PATH "${SOURCE_DIR}" source_real)
    if(top)
      file(REAL_PATH "${top}" top)
    endif()
  endif()
  if(GIT_PROGRAM AND top STREQUAL source_real)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${SOURCE_DIR} rev-parse HEAD
      OUTPUT_VARIABLE out RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(rc EQUAL 0 AND out MATCHES "^[0-9a-f]+$")
      set(commit "${out}")
    endif()
    execute_process(COMMAND ${GIT_PROGRAM} -C ${SOURCE_DIR} rev-parse --abbrev-ref HEAD
      OUTPUT_VARIABLE out RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # Only plain branch names go into the header; anything else reads as unknown.
    if(rc EQUAL 0 AND out MATCHES "^[A-Za-z0-9._/-]+$")
      set(branch "${out}")
    endif()
  endif()
  set(manifest "{\"bundleId\": \"${PACKAGE_ID}\", \"buildNumber\": \"${VERSION}\", \"scmBranch\": \"${branch}\", \"scmCommitId\": \"${commit}\", \"engineVersion\": \"${VERSION}\", \"cloudBuildTargetName\": \"${BUILD_TARGET}\"}")
  file(CONFIGURE OUTPUT ${OUTPUT_DIR}/BuildManifest.json CONTENT "${manifest}\n" @ONLY)
  file(CONFIGURE OUTPUT ${OUTPUT_DIR}/engine/platform/BuildFactsData.h CONTENT
"// Written by cmake/BuildFacts.cmake on every build; not to be edited.
#pragma once
#define ZS_BUILD_VERSION \"${VERSION}\"
#define ZS_BUILD_PACKAGE_ID \"${PACKAGE_ID}\"
#define ZS_BUILD_COMMIT \"${commit}\"
#define ZS_BUILD_BRANCH \"${branch}\"
#define ZS_BUILD_MANIFEST R\"zsmanifest(${manifest})zsmanifest\"
" @ONLY)
  return()
endif()

set(ZS_PACKAGE_ID "zestschool" CACHE STRING "The app's package identifier")
if(NOT ZS_PACKAGE_ID MATCHES "^[A-Za-z0-9._-]+$")
  message(FATAL_ERROR "ZS_PACKAGE_ID may hold only letters, digits, '.', '_' and '-'")
endif()
set(ZS_BUILD_FACTS_DIR ${PROJECT_BINARY_DIR}/generated)
string(TOLOWER "linux-${CMAKE_BUILD_TYPE}" zs_build_target)
add_custom_target(zs_build_facts
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${ZS_BUILD_FACTS_DIR}
          -DVERSION=${PROJECT_VERSION} -DPACKAGE_ID=${ZS_PACKAGE_ID} -DBUILD_TARGET=${zs_build_target}
          -P ${CMAKE_CURRENT_LIST_FILE}
  BYPRODUCTS ${ZS_BUILD_FACTS_DIR}/BuildManifest.json ${ZS_BUILD_FACTS_DIR}/engine/platform/BuildFactsData.h
  COMMENT "Build facts"
  VERBATIM)

# The engine library reads the facts; call it with that library once it exists.
function(zs_use_build_facts target)
  add_dependencies(${target} zs_build_facts)
  target_include_directories(${target} PRIVATE ${ZS_BUILD_FACTS_DIR})
endfunction()
