# Run at build time: fills the program folder DIR with what a first run needs, using the
# command-line tool CLI to create the databases from the program's own schema and data.
if(NOT EXISTS "${DIR}/mdb.ini")
    file(WRITE "${DIR}/mdb.ini" "[mdbdir]\r\nconnstr=\r\n")
endif()
# The temporary folder is named relative to the program folder, so a copied or installed
# program folder keeps its viewing copies inside itself. A file written by earlier builds with
# this folder's absolute path is replaced; one the user edited stays.
set(scanset "[ScanPath]\r\nPath=temp/\r\n[BrowseTempFile]\r\nBrowseTempFileName=browse.tif\r\n")
set(old_scanset "[ScanPath]\r\nPath=${DIR}/temp/\r\n[BrowseTempFile]\r\nBrowseTempFileName=browse.tif\r\n")
if(EXISTS "${DIR}/ScanSet.INI")
    file(READ "${DIR}/ScanSet.INI" current)
    if(current STREQUAL old_scanset)
        file(WRITE "${DIR}/ScanSet.INI" "${scanset}")
    endif()
else()
    file(WRITE "${DIR}/ScanSet.INI" "${scanset}")
endif()
if(NOT EXISTS "${DIR}/kqdata.mdb")
    execute_process(COMMAND "${CLI}" --db "${DIR}/kqdata.mdb" init RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "creating kqdata.mdb failed")
    endif()
endif()
file(REMOVE "${DIR}/datamodal.dll")
execute_process(COMMAND "${CLI}" --db "${DIR}/datamodal.dll" init --empty OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "creating datamodal.dll failed")
endif()
