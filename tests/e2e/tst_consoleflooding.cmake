# The real agent's console servers while peers squat, guess and flood from
# many addresses, users and a network namespace of the test's own (root
# only; the test skips without it). Peers run as forked children that talk
# TLS through OpenSSL.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
# Up to 64 peer processes hammer each agent, and the network namespace names
# are each run's own. Each entry takes one of ctest's slots: one that took two
# would start only when two were free at once, at the end of the stage. The rows run as three tests side
# by side, about a minute and a half to two minutes each; the whole program,
# one row after another, takes about five.
set(_vyx_flood "consoleLogsOnBesideFloods:")
add_test(NAME ${VYX_TEST_TARGET}_new_sources COMMAND ${VYX_TEST_TARGET}
    "${_vyx_flood}TLS squatters, 16 addresses, a console from a new address"
    "${_vyx_flood}TLS squatters and the console behind one address"
    "${_vyx_flood}a read-only account's squatters from 4 addresses it logged on from"
    "${_vyx_flood}a read-only account's squatters from 4 addresses it logged on from, beside a known console"
    "${_vyx_flood}16 local users flooding beside a new user's console"
    "${_vyx_flood}16 talking squatters from 16 addresses, a console from a new address"
    "${_vyx_flood}16 guessers over 4 addresses, a console from a new address"
    consoleAnsweredBusyGetsInOnceFree)
add_test(NAME ${VYX_TEST_TARGET}_relay COMMAND ${VYX_TEST_TARGET}
    "${_vyx_flood}16 squatters through a relay of root's, beside root's own console"
    "${_vyx_flood}another user's squatters from 127.x.y.z"
    "${_vyx_flood}another user's guessers beside root, TLS"
    "${_vyx_flood}another user's guessers beside root, local"
    "${_vyx_flood}12 local users guessing beside a new user's console")
add_test(NAME ${VYX_TEST_TARGET}_known_sources COMMAND ${VYX_TEST_TARGET}
    "${_vyx_flood}TLS squatters, 3 addresses" "${_vyx_flood}TCP squatters, 3 addresses"
    "${_vyx_flood}TLS squatters, 8 addresses" "${_vyx_flood}TCP squatters, 8 addresses"
    "${_vyx_flood}16 guessers over 4 addresses" "${_vyx_flood}three local users flooding"
    "${_vyx_flood}eight local users flooding")
# About half a minute and a minute and a quarter.
add_test(NAME ${VYX_TEST_TARGET}_held_session COMMAND ${VYX_TEST_TARGET}
    consoleAnsweredBusyBesideGuessers)
add_test(NAME ${VYX_TEST_TARGET}_wide_flood COMMAND ${VYX_TEST_TARGET}
    newcomersGetInBesideWideFlood)
# A mains failure beside each flood of logons, each row about a minute: the
# agent's own run to its OS call takes 22 s of it.
set(_vyx_mains "mainsFailureBesideLogonFlood:")
add_test(NAME ${VYX_TEST_TARGET}_mains_calm COMMAND ${VYX_TEST_TARGET} "${_vyx_mains}nothing attacks")
add_test(NAME ${VYX_TEST_TARGET}_mains_reader COMMAND ${VYX_TEST_TARGET}
    "${_vyx_mains}12 local users logging on as a logged-on reader")
add_test(NAME ${VYX_TEST_TARGET}_mains_local_guessers COMMAND ${VYX_TEST_TARGET}
    "${_vyx_mains}64 local users guessing")
add_test(NAME ${VYX_TEST_TARGET}_mains_tls_guessers COMMAND ${VYX_TEST_TARGET}
    "${_vyx_mains}128 TLS guessers over 34 addresses")
foreach(_vyx_part new_sources relay known_sources held_session wide_flood mains_calm mains_reader
        mains_local_guessers mains_tls_guessers)
    set_tests_properties(${VYX_TEST_TARGET}_${_vyx_part} PROPERTIES LABELS slow
        TIMEOUT 400 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=390000")
endforeach()
