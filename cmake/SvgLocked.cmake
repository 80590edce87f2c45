# cmake -DSVG=icon.svg -DLOCK=lock.svg -DOUT=icon_locked.svg -P SvgLocked.cmake
# Writes the locked form of an icon: the same drawing in grey with the lock's
# drawing in its lower right corner.
function(read_svg path root_var body_var)
  file(READ "${path}" text)
  string(REGEX MATCH "<svg[^>]*>" root "${text}")
  if(NOT root)
    message(FATAL_ERROR "${path}: no <svg> root element")
  endif()
  string(FIND "${text}" "${root}" start)
  string(LENGTH "${root}" root_length)
  math(EXPR start "${start} + ${root_length}")
  string(FIND "${text}" "</svg>" end REVERSE)
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${text}" ${start} ${length} body)
  set(${root_var} "${root}" PARENT_SCOPE)
  set(${body_var} "${body}" PARENT_SCOPE)
endfunction()

function(size_of root name var)
  string(REGEX MATCH "[ \t\r\n]${name}=\"([0-9.]+)\"" found "${root}")
  if(NOT found)
    message(FATAL_ERROR "the root element needs a numeric ${name}: ${root}")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

read_svg("${SVG}" icon_root icon_body)
read_svg("${LOCK}" lock_root lock_body)
size_of("${icon_root}" width icon_width)
size_of("${icon_root}" height icon_height)
size_of("${lock_root}" width lock_width)
size_of("${lock_root}" height lock_height)
math(EXPR lock_x "${icon_width} - ${lock_width}")
math(EXPR lock_y "${icon_height} - ${lock_height}")
file(WRITE "${OUT}" "${icon_root}
<defs><filter id=\"lockedGrey\" color-interpolation-filters=\"sRGB\">
<feColorMatrix type=\"saturate\" values=\"0\"/>
<feComponentTransfer><feFuncR type=\"linear\" slope=\"0.7\" intercept=\"0.08\"/><feFuncG type=\"linear\" slope=\"0.7\" intercept=\"0.08\"/><feFuncB type=\"linear\" slope=\"0.7\" intercept=\"0.1\"/></feComponentTransfer>
</filter></defs>
<g filter=\"url(#lockedGrey)\">${icon_body}</g>
<g transform=\"translate(${lock_x},${lock_y})\">${lock_body}</g>
</svg>
")
