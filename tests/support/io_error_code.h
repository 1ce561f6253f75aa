// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/texts/io_error.h"

#include <gtest/gtest.h>
#include <string>

namespace quillot::testing {

// The code of the Io_error that action raises; a failure of the test, and 0,
// when it raises none.
template <typename Action>
int Io_error_code_of(Action&& action)
{
    try {
        action();
    } catch (const Io_error& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.substr(0, message.find('\n')), Io_error_message(error.code()))
            << "the message's first line is the table's";
        return error.code();
    }
    ADD_FAILURE() << "no Io_error raised";
    return 0;
}

}  // namespace quillot::testing
