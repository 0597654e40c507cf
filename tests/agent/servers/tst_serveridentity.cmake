find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleTlsFixture.cpp)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE OpenSSL::SSL OpenSSL::Crypto)
