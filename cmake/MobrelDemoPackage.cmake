# The demo's application package. On a device the game's images ship inside
# the APK and are extracted on the first start; on the desktop this zip stands
# in for the APK (mobrel-run --package build/demo-package.zip, as ./run demo
# does). Its entries are assets/Image/<file> for each file of
# examples/demo/images, and only files: no directory entries.
set(demo_images_dir ${PROJECT_SOURCE_DIR}/examples/demo/images)
file(GLOB_RECURSE demo_images RELATIVE ${demo_images_dir} CONFIGURE_DEPENDS ${demo_images_dir}/*)
list(TRANSFORM demo_images PREPEND assets/Image/ OUTPUT_VARIABLE demo_entries)
list(TRANSFORM demo_images PREPEND ${demo_images_dir}/ OUTPUT_VARIABLE demo_sources)
set(demo_stage ${CMAKE_BINARY_DIR}/demo-package)
set(MOBREL_DEMO_PACKAGE ${CMAKE_BINARY_DIR}/demo-package.zip)
add_custom_command(OUTPUT ${MOBREL_DEMO_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${demo_stage} ${MOBREL_DEMO_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${demo_images_dir} ${demo_stage}/assets/Image
  COMMAND ${CMAKE_COMMAND} -E chdir ${demo_stage}
    ${CMAKE_COMMAND} -E tar cf ${MOBREL_DEMO_PACKAGE} --format=zip ${demo_entries}
  DEPENDS ${demo_sources}
  COMMENT "Packing the demo's images into demo-package.zip"
  VERBATIM)
add_custom_target(mobrel_demo_package ALL DEPENDS ${MOBREL_DEMO_PACKAGE})
