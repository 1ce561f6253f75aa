// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillot {
namespace {

// Names in the order a file manager shows them, for the root collation
// (the tests run in the C locale) and Windows' default one: each must come
// before the next.
TEST(Natural_order_test, NaturalOrderIsAFileManagers)
{
    const std::vector<std::string_view> in_order = {
        "_under",  // punctuation before digits and letters
#ifndef _WIN32
        "\u2013tiret.txt",
#endif
        "9a",
        "10",
        "a_2",
        "a_2b",
        "a9",
        "a010",
        "\u00c6ble",  // "Æ" beside "ae", before "b"
        "b",
        "B",  // case last: lower case first
        "DSC_0001.jpg",
        "DSCN0004.jpg",
        "ete",
        "e\u0301te\u0301",  // decomposed "été", beside the composed one
        "\u00e9t\u00e9",
        "\u00e9t\u00e92",
        "ETF",
        "eu",
        "file",
        "file1",
        "\uff26ull",  // full-width "Ｆ" as "F"
        "img_1.JPG",
        "IMG_2.jpg",
        "IMG_10.jpg",
        "\u0153uf",  // "œ" as "oe"
        "page",
#ifdef _WIN32
        "\u2013tiret.txt",  // Windows' word sort weighs a dash as nothing, as in "co-op"
#endif
        "x01",
        "x1",
        "Z\u00e8bre",
        "zebu",
        "zoe",
        "Zo\u00e9",
    };
    std::vector<std::string_view> shuffled(in_order.rbegin(), in_order.rend());
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    const std::vector<std::uint32_t> places = Natural_places(shuffled);
    std::vector<std::string_view> sorted(shuffled.size());
    for (std::size_t index = 0; index < shuffled.size(); ++index)
        sorted[places[index]] = shuffled[index];
    EXPECT_EQ(sorted, in_order);
}

}  // namespace
}  // namespace quillot
