// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/natural_order.h"

#include <QCollator>
#include <QLocale>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

// The counter's order against the one Dolphin shows: Qt's QCollator,
// numeric and blind to case, for the same language.
class Natural_order_test : public QObject {
    Q_OBJECT

private slots:
    // One row per language; the test below runs once for each, with the name given without an
    // encoding.
    void every_pair_dolphin_orders_is_ordered_alike_data()
    {
        QTest::addColumn<QString>("collation");
        QTest::newRow("French") << "fr_FR";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("English") << "en_US";
    }

    // A pair counts as differing when QCollator puts a strictly before b but the counter gives a a
    // place no earlier than b's, so a tie in places fails too, while pairs the collator calls
    // equal are never checked.
    void every_pair_dolphin_orders_is_ordered_alike()
    {
        QFETCH(QString, collation);
        // The names mix case, leading zeros, accents both precomposed and as an e followed by a
        // combining acute, ligatures, a full-width letter, symbols and dashes, names of digits
        // only, a titlecase digraph, and Greek and Cyrillic letters.
        const std::vector<std::string> names = {"IMG_2.jpg",
                                                "IMG_10.jpg",
                                                "img_1.JPG",
                                                "IMG_0003.jpg",
                                                "DSC_0001.jpg",
                                                "DSCN0004.jpg",
                                                "a9",
                                                "a010",
                                                "ete",
                                                "été",
                                                "e\u0301te\u0301",
                                                "eu",
                                                "ETF",
                                                "Æble",
                                                "aerobic",
                                                "Ørsted",
                                                "Oslo",
                                                "œuf",
                                                "oeil",
                                                "straße",
                                                "strasse",
                                                "Strand",
                                                "Ｆull",
                                                "Full",
                                                "fun",
                                                "😀 sourire",
                                                "☆ étoile",
                                                "– tiret",
                                                "- moins",
                                                "~tilde",
                                                "_souligné",
                                                "(parenthèse)",
                                                "#1",
                                                "1",
                                                "01",
                                                "10",
                                                "9",
                                                "Zoé",
                                                "zoe",
                                                "Zèbre",
                                                "zebu",
                                                "z",
                                                "Ä",
                                                "ä",
                                                "ab",
                                                "ähnlich",
                                                "Ahorn",
                                                "Éric",
                                                "erica",
                                                "file",
                                                "file1",
                                                "file 2",
                                                "file-3",
                                                "x y",
                                                "xy",
                                                "Ǆemal",
                                                "ǆ",
                                                "Ωmega",
                                                "alpha",
                                                "Ярослав",
                                                "яблоко"};
        // LC_ALL is set only for the call to Natural_places, with UTF-8 appended, so "fr_FR"
        // becomes "fr_FR.UTF-8" and any locale it takes from the environment is the row's
        // language.
        qputenv("LC_ALL", (collation + ".UTF-8").toUtf8());
        // The views point into names, which outlives them.
        std::vector<std::string_view> views(names.begin(), names.end());
        // places[i] is the place of names[i], so both vectors share indices.
        const std::vector<std::uint32_t> places = quillot::Natural_places(views);
        // Cleared before the next row sets its own.
        qunsetenv("LC_ALL");

        // Built from the same language name, with numeric mode so "9" comes before "10", and with
        // case ignored.
        QCollator dolphins{QLocale(collation)};
        dolphins.setNumericMode(true);
        dolphins.setCaseSensitivity(Qt::CaseInsensitive);
        int differing = 0;
        // Both orders of each pair are visited; a pair with itself compares equal and is skipped.
        for (std::size_t a = 0; a < names.size(); ++a)
            for (std::size_t b = 0; b < names.size(); ++b) {
                // For "IMG_2.jpg" (a = 0) and "IMG_10.jpg" (b = 1), the collator returns a
                // negative value, so the pair passes only if places[0] < places[1].
                if (dolphins.compare(QString::fromStdString(names[a]), QString::fromStdString(names[b])) >= 0 ||
                    places[a] < places[b])
                    continue;
                // Only the first ten are printed, but counting goes on, so the comparison below
                // sees the full total.
                if (++differing <= 10)
                    qWarning("%s before %s in Dolphin's order, not in the counter's", names[a].c_str(),
                             names[b].c_str());
            }
        QCOMPARE(differing, 0);
    }
};

// No GUI application is needed: QCollator and QLocale work under a core one.
QTEST_GUILESS_MAIN(Natural_order_test)
#include "natural_order_test.moc"
