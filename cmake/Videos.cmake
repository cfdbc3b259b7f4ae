# Makes the sample lesson clips with the ffmpeg command: a generated picture and a tone each, a few
# seconds long, into <OUT>/Videos/<quality>/<name>.mp4. The repository holds no recorded video.
# Clips: <name>|<quality>|<seconds>|<lavfi picture>|<tone in Hz>.
cmake_minimum_required(VERSION 3.25)
foreach(var FFMPEG OUT STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "Videos.cmake needs -D${var}=...")
  endif()
endforeach()

set(clips
  "U1_HelloSong|LQ|8|testsrc2=s=320x180:r=15|523"
  "U2_WeGoSong|LQ|6|smptebars=s=320x180:r=15|392"
  "U1_TeacherTips|MQ|3|mandelbrot=s=320x180:r=15|330"
  "U2_TeacherTips|MQ|3|cellauto=s=320x180:r=15:rule=110|294"
  "MissingVideo_slug|LQ|2|color=c=0x303040:s=320x180:r=15|220")

foreach(clip IN LISTS clips)
  string(REPLACE "|" ";" f "${clip}")
  list(GET f 0 name)
  list(GET f 1 quality)
  list(GET f 2 seconds)
  list(GET f 3 picture)
  list(GET f 4 tone)
  set(file ${OUT}/Videos/${quality}/${name}.mp4)
  file(MAKE_DIRECTORY ${OUT}/Videos/${quality})
  execute_process(
    COMMAND ${FFMPEG} -nostdin -v error -y -f lavfi -i "${picture}"
            -f lavfi -i "sine=frequency=${tone}:sample_rate=44100:duration=${seconds}"
            -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 15 -c:a aac -t ${seconds} ${file}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS ${file})
    message(FATAL_ERROR "ffmpeg could not make the clip '${name}'")
  endif()
endforeach()
file(TOUCH ${STAMP})
