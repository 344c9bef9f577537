# `cmake --install` gives a folder for a Windows user: the module, the README, and the notices of what is linked in.

install(TARGETS TovrinImageSource LIBRARY DESTINATION .)
install(FILES README.md DESTINATION .)
install(FILES docs/playing.png DESTINATION docs)

# Installs the first of the files that exists as notices/<name>.txt.
function(tovrin_install_notice name)
  foreach(candidate IN LISTS ARGN)
    if(EXISTS ${candidate})
      file(REAL_PATH ${candidate} notice)
      install(FILES ${notice} DESTINATION notices RENAME ${name}.txt)
      return()
    endif()
  endforeach()
  install(CODE "message(FATAL_ERROR \"The notice of ${name} is in none of: ${ARGN}\")")
endfunction()

set(jpeg_documents ${JPEG_INCLUDE_DIR}/../share/doc/libjpeg-turbo)
tovrin_install_notice(libjpeg-turbo ${jpeg_documents}/LICENSE.md)
tovrin_install_notice(libjpeg-turbo-IJG ${jpeg_documents}/README.ijg)
tovrin_install_notice(zlib ${ZLIB_INCLUDE_DIR}/../share/licenses/zlib/LICENSE /usr/share/doc/libz-mingw-w64-dev/copyright)
tovrin_install_notice(gcc-runtime /usr/share/doc/gcc-mingw-w64-base/copyright)
tovrin_install_notice(mingw-w64-runtime /usr/share/doc/mingw-w64-common/copyright)
