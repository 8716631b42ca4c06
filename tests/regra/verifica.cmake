# The rules of what a library sees, checked on the project beside this file: a library builds
# with the headers of what it declares and of what those expose, and fails to build with the
# header of a library it does not declare, also one it reaches only through another library.
# A library may not use one declared after it. Arguments: FONTES (the repository), PASTA (a
# scratch build folder), GERADOR.
file(REMOVE_RECURSE ${PASTA})
function(configura saida_var codigo_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${FONTES}/tests/regra -B ${PASTA} -G "${GERADOR}"
                          -DBT_FONTES=${FONTES} ${ARGN}
                  OUTPUT_VARIABLE saida ERROR_VARIABLE saida RESULT_VARIABLE codigo)
  set(${saida_var} "${saida}" PARENT_SCOPE)
  set(${codigo_var} ${codigo} PARENT_SCOPE)
endfunction()

configura(saida codigo)
if(NOT codigo EQUAL 0)
  message(FATAL_ERROR "o projeto de teste não configura:\n${saida}")
endif()
foreach(caso bt_declara:0 bt_exposta:0 bt_sem_declarar:1 bt_transitiva:1)
  string(REPLACE ":" ";" caso ${caso})
  list(GET caso 0 alvo)
  list(GET caso 1 falha)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${PASTA} --target ${alvo}
                  OUTPUT_VARIABLE saida ERROR_VARIABLE saida RESULT_VARIABLE codigo)
  if(falha AND codigo EQUAL 0)
    message(FATAL_ERROR "${alvo} compilou incluindo um cabeçalho de biblioteca que não declara")
  elseif(falha AND NOT saida MATCHES "a/a\\.h")
    message(FATAL_ERROR "${alvo} falhou, mas não pelo cabeçalho não declarado:\n${saida}")
  elseif(NOT falha AND NOT codigo EQUAL 0)
    message(FATAL_ERROR "${alvo} deveria compilar:\n${saida}")
  endif()
  message(STATUS "${alvo}: ${codigo}")
endforeach()

file(REMOVE_RECURSE ${PASTA})
configura(saida codigo -DBT_CASO_ORDEM=ON)
if(codigo EQUAL 0 OR NOT saida MATCHES "não foi declarada antes")
  message(FATAL_ERROR "uma biblioteca usou outra declarada depois dela sem erro:\n${saida}")
endif()
message(STATUS "ordem das camadas: recusada")
file(REMOVE_RECURSE ${PASTA})
