// SPDX-License-Identifier: GPL-3.0-or-later
// What the calculator writes, as the whole-program tests expect it byte for byte.
#pragma once

#include <string>

namespace orvane::test {

// The banner and the prompt off a terminal under a UTF-8 locale: the raw frame
// byte 0x0E, written before every line.
inline const std::string banner_and_prompt =
    "\x0e \x0e Orvane - DOS版本  \x0e \x0e\n\n"
    "请输入表达式，以#号结束后回车。程序将计算出结果。\n"
    "按Ctrl + c 或者Ctrl + Break退出程序。\n"
    "-------------------------------------\n";

}  // namespace orvane::test
