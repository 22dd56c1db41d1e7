# The uninstaller's list of an installation (Desinstalar.log in the program folder) and its
# settings (Desinstalar.Ini), written by `cmake --install` in two steps, TESVA_LISTA_PASO:
#   inicio  the first install rule of the tree, before anything is installed: the checks that
#           stop the installation (a file in the program folder that no installation put there),
#           the replacement of an installation made before the program folder moved to
#           <prefix>/lib, which folders of the installation exist already (every folder on the
#           way to <prefix>/bin, <prefix>/share/applications and the program folder, and every
#           folder inside the program folder), and the folders that an earlier installation in
#           the same place recorded as its own.
#   fin     the last rule, when every other part is installed: the settings, then the list.
# The list has one entry a line, fields separated by a tab (desinstalar.sh reads it):
#   F <bytes> <SHA-256> <path>   each file installed, the settings included
#   F - - <path>                 the list itself
#   D <path>                     each folder the installation created
# Paths are as the installed programs see them (without DESTDIR). Installed into a staging
# folder (DESTDIR), only the program folder and the folders inside it count as created.
# Set by the rule that includes this file: TESVA_LISTA_PASO, and TESVA_LISTA_BIN,
# TESVA_LISTA_DATOS and TESVA_LISTA_PROGRAMA (the install folders of programs, of data and the
# program folder, relative to the prefix).
set(_destino "$ENV{DESTDIR}")
string(LENGTH "${_destino}" _n)
function(_tesva_ruta ruta salida)
  file(TO_CMAKE_PATH "${ruta}" _r)
  string(REGEX REPLACE "/+" "/" _r "${_r}")
  set(${salida} "${_r}" PARENT_SCOPE)
endfunction()
_tesva_ruta("${CMAKE_INSTALL_PREFIX}/${TESVA_LISTA_PROGRAMA}" _programa)
set(_lista "${_programa}/Desinstalar.log")
set(_ini "${_programa}/Desinstalar.Ini")
# The program folder of an installation made before the program folder moved to <prefix>/lib.
_tesva_ruta("${CMAKE_INSTALL_PREFIX}/${TESVA_LISTA_DATOS}/tesva2003" _anterior)

if(TESVA_LISTA_PASO STREQUAL "inicio")
  # The files of `carpeta` that the installation whose list is `lista` did not put there as they
  # are now (the list's size and digest; a list of plain paths has no digest to compare), into
  # `salida`; the list itself and the locks the programs leave beside their databases excepted.
  # With the list's entries: `ficheros` its files, `carpetas` the folders it created.
  function(_tesva_ajenos carpeta lista salida ficheros carpetas)
    set(_instalados "")
    set(_sumas "")
    set(_creadas "")
    if(EXISTS "${_destino}${lista}")
      file(STRINGS "${_destino}${lista}" _lineas)
      foreach(_l IN LISTS _lineas)
        if(_l MATCHES "^F\t([^\t]*)\t([^\t]*)\t(/.*)$")
          list(APPEND _instalados "${CMAKE_MATCH_3}")
          list(APPEND _sumas "${CMAKE_MATCH_2}")
        elseif(_l MATCHES "^D\t(/.*)$")
          list(APPEND _creadas "${CMAKE_MATCH_1}")
        elseif(_l MATCHES "^/")
          list(APPEND _instalados "${_l}")
          list(APPEND _sumas "-")
        endif()
      endforeach()
    endif()
    set(_ajenos "")
    if(IS_DIRECTORY "${_destino}${carpeta}")
      file(GLOB_RECURSE _hay LIST_DIRECTORIES false "${_destino}${carpeta}/*")
      foreach(_f IN LISTS _hay)
        string(SUBSTRING "${_f}" ${_n} -1 _f)
        if(_f MATCHES "\\.lck$" OR _f STREQUAL lista)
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
    endif()
    set(${salida} "${_ajenos}" PARENT_SCOPE)
    set(${ficheros} "${_instalados}" PARENT_SCOPE)
    set(${carpetas} "${_creadas}" PARENT_SCOPE)
  endfunction()

  # Nothing is written over a file that no installation here put there: the program folder
  # holds only what an earlier installation of it installed, unchanged.
  _tesva_ajenos("${_programa}" "${_lista}" _ajenos _antes TESVA_LISTA_SUYAS)
  if(_ajenos)
    list(JOIN _ajenos "\n  " _texto)
    message(FATAL_ERROR "Nothing installed: the program folder ${_programa} holds files that no "
      "installation put there, or that changed since; installing could overwrite them:\n  ${_texto}\n"
      "Move them elsewhere, then install again.")
  endif()

  # An installation made before the program folder moved (its program folder <prefix>/share/
  # tesva2003, marked by its uninstaller's settings) is replaced: its files go as its uninstaller
  # would remove them, and the data folder it kept beside its program folder (tesva2003-datos,
  # for an installation into ~/.local) takes the name that is the data folder now. Its program
  # folder must hold nothing but what it installed, unchanged: a user's file there stops the
  # installation before anything is written.
  set(_viejos "")
  set(_viejas "")
  set(_reemplazar FALSE)
  if(NOT _anterior STREQUAL _programa AND EXISTS "${_destino}${_anterior}/Desinstalar.Ini")
    set(_reemplazar TRUE)
    _tesva_ajenos("${_anterior}" "${_anterior}/Desinstalar.log" _ajenos _viejos _viejas)
    if(_ajenos)
      list(JOIN _ajenos "\n  " _texto)
      message(FATAL_ERROR "Nothing installed: ${_anterior} is the program folder of an earlier "
        "installation, which this one replaces, and it holds files that the earlier installation "
        "did not put there, or that changed since; replacing it would remove them:\n  ${_texto}\n"
        "Move them elsewhere, then install again.")
    endif()
  endif()
  if(_reemplazar)
    # Its files outside its program folder (the programs in bin/, the desktop entry) go while
    # they are as it installed them; this installation puts its own in their place.
    file(STRINGS "${_destino}${_anterior}/Desinstalar.log" _lineas REGEX "^F\t[0-9]+\t[0-9a-f]+\t/")
    foreach(_l IN LISTS _lineas)
      if(_l MATCHES "^F\t([0-9]+)\t([0-9a-f]+)\t(/.*)$")
        set(_f "${CMAKE_MATCH_3}")
        string(FIND "${_f}" "${_anterior}/" _i)
        if(NOT _i EQUAL 0 AND EXISTS "${_destino}${_f}" AND NOT IS_DIRECTORY "${_destino}${_f}")
          file(SHA256 "${_destino}${_f}" _ahora)
          if(_ahora STREQUAL CMAKE_MATCH_2)
            file(REMOVE "${_destino}${_f}")
          endif()
        endif()
      endif()
    endforeach()
    # Its program folder holds only its files and their locks: it goes whole. The folders it
    # created elsewhere count as this installation's.
    file(REMOVE_RECURSE "${_destino}${_anterior}")
    foreach(_d IN LISTS _viejas)
      string(FIND "${_d}/" "${_anterior}/" _i)
      if(NOT _i EQUAL 0)
        list(APPEND TESVA_LISTA_SUYAS "${_d}")
      endif()
    endforeach()
    message(STATUS "Replaced: the earlier installation in ${_anterior}")
    if(IS_DIRECTORY "${_destino}${_anterior}-datos" AND NOT EXISTS "${_destino}${_anterior}")
      file(RENAME "${_destino}${_anterior}-datos" "${_destino}${_anterior}" RESULT _r)
      if(NOT _r STREQUAL "0")
        message(FATAL_ERROR "The earlier installation in ${_anterior} was removed, but its data folder "
          "${_anterior}-datos could not take the name of the data folder, ${_anterior} (${_r}): "
          "rename it so by hand, then install again.")
      endif()
      message(STATUS "Data folder: ${_anterior}-datos renamed ${_anterior}")
    endif()
  endif()

  # Which folders of the installation exist already: every folder on the way to <prefix>/bin,
  # <prefix>/share/applications and the program folder, and every folder inside the program
  # folder.
  set(TESVA_LISTA_INICIO TRUE)
  set(TESVA_LISTA_CONOCIDAS "")
  set(TESVA_LISTA_EXISTIAN "")
  foreach(_raiz "${CMAKE_INSTALL_PREFIX}/${TESVA_LISTA_BIN}" "${CMAKE_INSTALL_PREFIX}/${TESVA_LISTA_DATOS}/applications"
                "${_programa}")
    _tesva_ruta("${_raiz}" _c)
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
        string(SUBSTRING "${_d}" ${_n} -1 _d)
        list(APPEND TESVA_LISTA_EXISTIAN "${_d}")
      endif()
    endforeach()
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
