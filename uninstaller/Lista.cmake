# The uninstaller's list of an installation (Desinstalar.log in the program folder) and its
# settings (Desinstalar.Ini), written by `cmake --install` in two steps, TESVA_LISTA_PASO:
#   inicio  the first install rule of the tree, before anything is installed: which folders of
#           the installation exist already (every folder on the way to <prefix>/bin,
#           <prefix>/share/applications and the program folder, and every folder inside the
#           program folder), and the folders that an earlier installation in the same place
#           recorded as its own.
#   fin     the last rule, when every other part is installed: the settings, then the list.
# The list has one entry a line, fields separated by a tab (desinstalar.sh reads it):
#   F <bytes> <SHA-256> <path>   each file installed, the settings included
#   F - - <path>                 the list itself
#   D <path>                     each folder the installation created
# Paths are as the installed programs see them (without DESTDIR). Installed into a staging
# folder (DESTDIR), only the program folder and the folders inside it count as created.
# Set by the rule that includes this file: TESVA_LISTA_PASO, TESVA_LISTA_BIN and
# TESVA_LISTA_DATOS (the install folders of programs and of data, relative to the prefix).
set(_destino "$ENV{DESTDIR}")
set(_programa "${CMAKE_INSTALL_PREFIX}/${TESVA_LISTA_DATOS}/tesva2003")
file(TO_CMAKE_PATH "${_programa}" _programa)
string(REGEX REPLACE "/+" "/" _programa "${_programa}")
set(_lista "${_programa}/Desinstalar.log")
set(_ini "${_programa}/Desinstalar.Ini")

if(TESVA_LISTA_PASO STREQUAL "inicio")
  set(TESVA_LISTA_INICIO TRUE)
  set(TESVA_LISTA_CONOCIDAS "")
  set(TESVA_LISTA_EXISTIAN "")
  foreach(_raiz "${CMAKE_INSTALL_PREFIX}/${TESVA_LISTA_BIN}" "${CMAKE_INSTALL_PREFIX}/${TESVA_LISTA_DATOS}/applications"
                "${_programa}")
    string(REGEX REPLACE "/+" "/" _c "${_raiz}")
    while(NOT _c STREQUAL "" AND NOT _c STREQUAL "/")
      list(APPEND TESVA_LISTA_CONOCIDAS "${_c}")
      if(IS_DIRECTORY "${_destino}${_c}")
        list(APPEND TESVA_LISTA_EXISTIAN "${_c}")
      endif()
      get_filename_component(_c "${_c}" DIRECTORY)
    endwhile()
  endforeach()
  if(IS_DIRECTORY "${_destino}${_programa}")
    file(GLOB_RECURSE _dentro LIST_DIRECTORIES true "${_destino}${_programa}/*")
    foreach(_d IN LISTS _dentro)
      if(IS_DIRECTORY "${_d}")
        string(LENGTH "${_destino}" _n)
        string(SUBSTRING "${_d}" ${_n} -1 _d)
        list(APPEND TESVA_LISTA_EXISTIAN "${_d}")
      endif()
    endforeach()
  endif()
  set(TESVA_LISTA_SUYAS "")
  if(EXISTS "${_destino}${_lista}")
    file(STRINGS "${_destino}${_lista}" _lineas REGEX "^D\t/")
    foreach(_l IN LISTS _lineas)
      string(SUBSTRING "${_l}" 2 -1 _d)
      list(APPEND TESVA_LISTA_SUYAS "${_d}")
    endforeach()
  endif()
  # An earlier version, or a build's run, took ~/.local/share/tesva2003 for the data folder: an
  # installation into ~/.local would overwrite the user's databases there. Any file of the
  # program folder that no earlier installation here put there as it is now (its list's size
  # and digest) stops the installation before anything is written; the locks beside the
  # databases excepted.
  if(IS_DIRECTORY "${_destino}${_programa}")
    set(_instalados "")
    set(_sumas "")
    if(EXISTS "${_destino}${_lista}")
      file(STRINGS "${_destino}${_lista}" _lineas)
      foreach(_l IN LISTS _lineas)
        if(_l MATCHES "^F\t([^\t]*)\t([^\t]*)\t(.*)$")
          list(APPEND _instalados "${CMAKE_MATCH_3}")
          list(APPEND _sumas "${CMAKE_MATCH_2}")
        elseif(_l MATCHES "^/")
          list(APPEND _instalados "${_l}")  # a list of plain paths: no digest to compare
          list(APPEND _sumas "-")
        endif()
      endforeach()
    endif()
    file(GLOB_RECURSE _hay LIST_DIRECTORIES false "${_destino}${_programa}/*")
    set(_ajenos "")
    string(LENGTH "${_destino}" _n)
    foreach(_f IN LISTS _hay)
      string(SUBSTRING "${_f}" ${_n} -1 _f)
      if(_f MATCHES "\\.lck$" OR _f STREQUAL _lista)
        continue()
      endif()
      list(FIND _instalados "${_f}" _i)
      if(_i EQUAL -1)
        list(APPEND _ajenos "${_f}")
        continue()
      endif()
      list(GET _sumas ${_i} _suma)
      if(NOT _suma STREQUAL "-")
        file(SHA256 "${_destino}${_f}" _ahora)
        if(NOT _ahora STREQUAL _suma)
          list(APPEND _ajenos "${_f}")
        endif()
      endif()
    endforeach()
    if(_ajenos)
      list(JOIN _ajenos "\n  " _texto)
      message(FATAL_ERROR "Nothing installed: the program folder ${_programa} holds files that no "
        "installation put there, or that changed since (a user's data, written by a version that "
        "took it for the data folder); installing could overwrite them:\n  ${_texto}\n"
        "Move them to ${_programa}-datos (the data folder of an installation here) or elsewhere, "
        "then install again.")
    endif()
  endif()
  return()
endif()

# Is `carpeta` the program folder or inside it?
function(_tesva_en_programa carpeta salida)
  string(FIND "${carpeta}/" "${_programa}/" _i)
  if(_i EQUAL 0)
    set(${salida} TRUE PARENT_SCOPE)
  else()
    set(${salida} FALSE PARENT_SCOPE)
  endif()
endfunction()

file(MAKE_DIRECTORY "${_destino}${_programa}")
file(WRITE "${_destino}${_ini}"
  "[Configuracion]\r\nAppRemovalLog=${_lista}\r\nAppRemovalExe=${_programa}/desinstalar.sh\r\nAplicacion=TESVA 2003 - Modelo 188\r\n")

# The files, as the programs see them (the rules' own entries of the manifest carry DESTDIR).
string(LENGTH "${_destino}" _n)
set(_ficheros "")
foreach(_f IN LISTS CMAKE_INSTALL_MANIFEST_FILES ITEMS "${_destino}${_ini}")
  if(_n GREATER 0)
    string(FIND "${_f}" "${_destino}/" _i)
    if(_i EQUAL 0)
      string(SUBSTRING "${_f}" ${_n} -1 _f)
    endif()
  endif()
  list(APPEND _ficheros "${_f}")
endforeach()
list(REMOVE_DUPLICATES _ficheros)
list(REMOVE_ITEM _ficheros "${_lista}")

# The folders the installation created: the ones on the way to its files, and those inside the
# program folder, that did not exist when the installation began (or that an earlier
# installation here had created). Where nothing is known of a folder, it is taken as there before.
set(_candidatas "")
foreach(_f IN LISTS _ficheros)
  get_filename_component(_c "${_f}" DIRECTORY)
  while(NOT _c STREQUAL "" AND NOT _c STREQUAL "/")
    list(FIND _candidatas "${_c}" _i)
    if(NOT _i EQUAL -1)
      break()
    endif()
    list(APPEND _candidatas "${_c}")
    get_filename_component(_c "${_c}" DIRECTORY)
  endwhile()
endforeach()
file(GLOB_RECURSE _dentro LIST_DIRECTORIES true "${_destino}${_programa}/*")
foreach(_d IN LISTS _dentro)
  if(IS_DIRECTORY "${_d}")
    string(SUBSTRING "${_d}" ${_n} -1 _d)
    list(APPEND _candidatas "${_d}")
  endif()
endforeach()
list(REMOVE_DUPLICATES _candidatas)
list(SORT _candidatas)
set(_creadas "")
foreach(_c IN LISTS _candidatas)
  _tesva_en_programa("${_c}" _propia)
  list(FIND TESVA_LISTA_SUYAS "${_c}" _suya)
  list(FIND TESVA_LISTA_EXISTIAN "${_c}" _existia)
  list(FIND TESVA_LISTA_CONOCIDAS "${_c}" _conocida)
  if(NOT TESVA_LISTA_INICIO)
    set(_creada FALSE)
  elseif(NOT _suya EQUAL -1)
    set(_creada TRUE)
  elseif(NOT _existia EQUAL -1)
    set(_creada FALSE)
  elseif(_propia OR NOT _conocida EQUAL -1)
    set(_creada TRUE)
  else()
    set(_creada FALSE)
  endif()
  if(_creada AND _n GREATER 0 AND NOT _propia)
    set(_creada FALSE)
  endif()
  if(_creada AND IS_DIRECTORY "${_destino}${_c}")
    list(APPEND _creadas "${_c}")
  endif()
endforeach()

set(_texto "")
foreach(_f IN LISTS _ficheros)
  file(SIZE "${_destino}${_f}" _bytes)
  file(SHA256 "${_destino}${_f}" _suma)
  string(APPEND _texto "F\t${_bytes}\t${_suma}\t${_f}\n")
endforeach()
string(APPEND _texto "F\t-\t-\t${_lista}\n")
foreach(_c IN LISTS _creadas)
  string(APPEND _texto "D\t${_c}\n")
endforeach()
file(WRITE "${_destino}${_lista}" "${_texto}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_destino}${_ini}" "${_destino}${_lista}")
