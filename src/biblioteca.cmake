# How a library of the program is declared (README, "Organização", shows the graph). Two rules
# hold at build time:
#  - a library sees only the headers of the libraries it declares (each library's own are
#    symlinked under build/cabecalhos/<library>/), and of what their headers expose, so an
#    include from a library it does not declare fails to compile, even one it reaches through
#    another library;
#  - a library may only use libraries declared before it, so the graph cannot have a cycle.
#
# bt_biblioteca(<name> PASTA <folder under src> FONTES <files…> USA <libraries…> EXPOE <libraries…>)
#   USA    what its sources use. The program's libraries (bt_*) are linked privately: whoever
#          uses this library does not see their headers. Outside libraries (Qt, pkg-config)
#          stay public: the rule is about the program's own layers.
#   EXPOE  the program's libraries whose headers its own headers include: whoever uses this
#          library sees them too (and, in turn, what they expose).
# Tests and benchmarks can tell the program's libraries from the global property BT_BIBLIOTECAS.
function(bt_biblioteca nome)
  cmake_parse_arguments(B "" "PASTA" "FONTES;USA;EXPOE" ${ARGN})
  foreach(dep ${B_USA} ${B_EXPOE})
    if(dep MATCHES "^bt_" AND NOT TARGET ${dep})
      message(FATAL_ERROR "${nome} usa ${dep}, que não foi declarada antes: a ordem das bibliotecas "
                          "em src/CMakeLists.txt é a ordem das camadas")
    endif()
  endforeach()
  foreach(dep ${B_EXPOE})
    if(NOT dep MATCHES "^bt_")
      message(FATAL_ERROR "${nome}: EXPOE é para as bibliotecas do programa (${dep} vai em USA)")
    endif()
  endforeach()
  add_library(${nome} STATIC)
  set(cabecalhos ${CMAKE_BINARY_DIR}/cabecalhos/${nome})
  file(REMOVE_RECURSE ${cabecalhos})
  foreach(arquivo ${B_FONTES})
    set(caminho ${CMAKE_CURRENT_SOURCE_DIR}/${arquivo})
    if(NOT EXISTS ${caminho})
      message(FATAL_ERROR "${nome}: arquivo ausente ${caminho}")
    endif()
    target_sources(${nome} PRIVATE ${caminho})
    if(arquivo MATCHES "\\.h$")
      get_filename_component(pasta ${cabecalhos}/${B_PASTA}/${arquivo} DIRECTORY)
      file(MAKE_DIRECTORY ${pasta})
      file(CREATE_LINK ${caminho} ${cabecalhos}/${B_PASTA}/${arquivo} SYMBOLIC)
    endif()
  endforeach()
  set(privadas "")
  set(publicas bt_opcoes ${B_EXPOE})
  foreach(dep ${B_USA})
    if(dep MATCHES "^bt_")
      list(APPEND privadas ${dep})
    else()
      list(APPEND publicas ${dep})
    endif()
  endforeach()
  target_include_directories(${nome} PUBLIC ${cabecalhos})
  target_link_libraries(${nome} PUBLIC ${publicas} PRIVATE ${privadas})
  set_property(GLOBAL APPEND PROPERTY BT_BIBLIOTECAS ${nome})
endfunction()
