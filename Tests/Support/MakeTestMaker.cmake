# Makes the update suites' maker: a fresh Ed25519 key in FOLDER/maker.pem, and FOLDER/MakerKey.cpp pinning
# its public half, for a verifier that trusts that key alone. Run at build time; nothing of it is kept in
# the sources.
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND openssl genpkey -algorithm ed25519 -out ${FOLDER}/maker.pem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "openssl could not make the test maker's key")
endif()
execute_process(COMMAND openssl pkey -in ${FOLDER}/maker.pem -pubout OUTPUT_VARIABLE pem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "openssl could not read the test maker's key")
endif()
string(REGEX REPLACE "-----[A-Z ]+-----" "" body "${pem}")
string(REGEX REPLACE "[ \n\r]" "" RUMO_MAKER_KEY_TEXT "${body}")
configure_file(${TEMPLATE} ${FOLDER}/MakerKey.cpp @ONLY)
