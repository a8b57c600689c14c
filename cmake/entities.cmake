# Generates the typed entity layer from the catalogues in src/ecs/ and adds it to the ecs library.
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)

set(catalogue_folder ${PROJECT_SOURCE_DIR}/src/ecs)
set(generator_folder ${PROJECT_SOURCE_DIR}/tools/entities)
set(generated_root ${PROJECT_BINARY_DIR}/generated)

set(catalogues ${catalogue_folder}/shared.catalogue)
set(generated fwd.h shared_components.h)
foreach(context config game input meta quest)
  list(APPEND catalogues ${catalogue_folder}/${context}/${context}.catalogue)
  list(APPEND generated ${context}.h ${context}.cpp ${context}_types.cpp ${context}_systems.h ${context}_systems.cpp)
endforeach()
list(APPEND generated saved_lists.h saved_lists.cpp)
list(APPEND generated config_requirements.cpp)
list(TRANSFORM generated PREPEND ${generated_root}/ecs/)

add_custom_command(
  OUTPUT ${generated}
  COMMAND Python3::Interpreter -B ${generator_folder}/generate.py ${catalogue_folder} ${generated_root}/ecs
  DEPENDS ${catalogues} ${generator_folder}/generate.py ${generator_folder}/catalogue.py
  COMMENT "Generating the entity layer")

target_sources(ecs PRIVATE ${generated})
target_include_directories(ecs PUBLIC ${generated_root})
