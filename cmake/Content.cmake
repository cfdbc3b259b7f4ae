# Resources the build makes into a second resource root: spoken words (espeak-ng) and sound effects
# (tools/sfx). The repository holds no recorded audio.
set(ZS_GENERATED_RESOURCES ${CMAKE_BINARY_DIR}/generated/content/Resources)
file(MAKE_DIRECTORY ${ZS_GENERATED_RESOURCES})
target_compile_definitions(zs_engine PRIVATE ZS_GENERATED_RESOURCES_DIR="${ZS_GENERATED_RESOURCES}")

find_program(ZS_ESPEAK espeak-ng)
if(NOT ZS_ESPEAK)
  message(FATAL_ERROR "espeak-ng is missing: run scripts/deps")
endif()

set(ZS_SPEECH_LINES ${PROJECT_SOURCE_DIR}/content/Speech/lines.tsv)
set(ZS_SPEECH_STAMP ${ZS_GENERATED_RESOURCES}/.speech)
add_custom_command(OUTPUT ${ZS_SPEECH_STAMP}
  COMMAND ${CMAKE_COMMAND} -DESPEAK=${ZS_ESPEAK} -DLINES=${ZS_SPEECH_LINES} -DOUT=${ZS_GENERATED_RESOURCES}
          -DSTAMP=${ZS_SPEECH_STAMP} -P ${PROJECT_SOURCE_DIR}/cmake/Speech.cmake
  DEPENDS ${ZS_SPEECH_LINES} ${PROJECT_SOURCE_DIR}/cmake/Speech.cmake
  COMMENT "Speaking content/Speech/lines.tsv"
  VERBATIM)

add_executable(zs_sfx ${PROJECT_SOURCE_DIR}/tools/sfx/Sfx.cpp)
target_compile_options(zs_sfx PRIVATE ${ZS_WARNINGS})
set(ZS_SFX_STAMP ${ZS_GENERATED_RESOURCES}/.sfx)
add_custom_command(OUTPUT ${ZS_SFX_STAMP}
  COMMAND zs_sfx ${ZS_GENERATED_RESOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZS_SFX_STAMP}
  DEPENDS zs_sfx
  COMMENT "Synthesising the sound effects"
  VERBATIM)

# The sample lesson clips, into the content the build makes (the folder holding the generated root).
find_program(ZS_FFMPEG ffmpeg)
if(NOT ZS_FFMPEG)
  message(FATAL_ERROR "ffmpeg is missing: run scripts/deps")
endif()
get_filename_component(ZS_GENERATED_CONTENT ${ZS_GENERATED_RESOURCES} DIRECTORY)
set(ZS_VIDEOS_STAMP ${ZS_GENERATED_CONTENT}/.videos)
add_custom_command(OUTPUT ${ZS_VIDEOS_STAMP}
  COMMAND ${CMAKE_COMMAND} -DFFMPEG=${ZS_FFMPEG} -DOUT=${ZS_GENERATED_CONTENT} -DSTAMP=${ZS_VIDEOS_STAMP}
          -P ${PROJECT_SOURCE_DIR}/cmake/Videos.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/Videos.cmake
  COMMENT "Making the sample lesson clips"
  VERBATIM)

add_custom_target(zs_content ALL DEPENDS ${ZS_SPEECH_STAMP} ${ZS_SFX_STAMP} ${ZS_VIDEOS_STAMP})
# Everything that runs the app or its tests needs the generated root filled first.
add_dependencies(zs_engine zs_content)

if(ZS_TESTS)
  # A line espeak-ng cannot speak fails the step, naming the line.
  enable_testing()
  add_test(NAME content.SpeechStepNamesTheFailingLine
    COMMAND ${CMAKE_COMMAND} -DESPEAK=false -DLINES=${PROJECT_SOURCE_DIR}/tests/content/SpeechFails.tsv
            -DOUT=${CMAKE_BINARY_DIR}/speech-fails -DSTAMP=${CMAKE_BINARY_DIR}/speech-fails/.speech
            -P ${PROJECT_SOURCE_DIR}/cmake/Speech.cmake)
  set_tests_properties(content.SpeechStepNamesTheFailingLine PROPERTIES
    PASS_REGULAR_EXPRESSION "SpeechFails.tsv:3: espeak-ng failed on[ \n]+'Word_b'")
  # Target names that would leave content/Resources are refused before anything is fetched or copied.
  foreach(list Escapes Absolute)
    add_test(NAME content.TwemojiPickRefuses${list}
      COMMAND ${PROJECT_SOURCE_DIR}/tools/twemoji-pick --from /nonexistent ${PROJECT_SOURCE_DIR}/tests/content/Twemoji${list}.tsv)
  endforeach()
  set_tests_properties(content.TwemojiPickRefusesEscapes PROPERTIES PASS_REGULAR_EXPRESSION "Escapes.tsv:2: refusing the target name '../Escape'")
  set_tests_properties(content.TwemojiPickRefusesAbsolute PROPERTIES PASS_REGULAR_EXPRESSION "Absolute.tsv:1: refusing the target name '/etc/Escape'")
endif()
