# Library version text "v<major>.<build>.g<7 hex digits>", regenerated on every build from the
# checkout (build = commit count); a tree without git history gets a fixed fallback.
set(VELMORA_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/VelmoraVersion.h)
add_custom_target(VelmoraVersionHeader
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${VELMORA_VERSION_HEADER}
          -DMAJOR=${PROJECT_VERSION_MAJOR} -P ${CMAKE_SOURCE_DIR}/cmake/WriteVersionHeader.cmake
  BYPRODUCTS ${VELMORA_VERSION_HEADER}
  COMMENT "Library version text")
