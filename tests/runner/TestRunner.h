#pragma once

// The table of Qt Test classes in one test program. Each test folder builds one program
// that holds all its test classes; CTest starts it once per class, naming the class's
// source file (`vardelo_tests_verify tst_tool_catalog -o -,txt`), so every class still
// runs in a process of its own and reports on its own.
namespace TestRunner {

using Run = int (*)(int argc, char** argv);

// Enters the test whose QTEST_*_MAIN is in sourceFile under the file's base name.
bool add(const char* sourceFile, Run run);

} // namespace TestRunner
