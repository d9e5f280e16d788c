/*
 * Declares an asset class for each language number from a single list, which the switch in the v2
 * LanguageManager expands too, so classes and cases cannot drift apart. The list takes the name of
 * another macro and applies it to each pair of number and class name. A new language needs only a
 * new row, with a backslash at the end of each row but the last. The numbers run from 0 to 41
 * without gaps and must stay unique, since a repeated one would give that switch two equal case
 * labels, which does not compile.
 */
#pragma once

#include "ExternalShared/localisation/v2/BaseLanguage.h"

#include <string_view>

// One asset class per system-language number, in number order.
#define LANGUAGE_MANAGEMENT_V2_LANGUAGES(X)                                                                  \
    X(0, AfrikaansLanguage)                                                                                  \
    X(1, ArabicLanguage)                                                                                     \
    X(2, BasqueLanguage)                                                                                     \
    X(3, BelarusianLanguage)                                                                                 \
    X(4, BulgarianLanguage)                                                                                  \
    X(5, CatalanLanguage)                                                                                    \
    X(6, ChineseLanguage)                                                                                    \
    X(7, CzechLanguage)                                                                                      \
    X(8, DanishLanguage)                                                                                     \
    X(9, DutchLanguage)                                                                                      \
    X(10, EnglishLanguage)                                                                                   \
    X(11, EstonianLanguage)                                                                                  \
    X(12, FaroeseLanguage)                                                                                   \
    X(13, FinnishLanguage)                                                                                   \
    X(14, FrenchLanguage)                                                                                    \
    X(15, GermanLanguage)                                                                                    \
    X(16, GreekLanguage)                                                                                     \
    X(17, HebrewLanguage)                                                                                    \
    X(18, HungarianLanguage)                                                                                 \
    X(19, IcelandicLanguage)                                                                                 \
    X(20, IndonesianLanguage)                                                                                \
    X(21, ItalianLanguage)                                                                                   \
    X(22, JapaneseLanguage)                                                                                  \
    X(23, KoreanLanguage)                                                                                    \
    X(24, LatvianLanguage)                                                                                   \
    X(25, LithuanianLanguage)                                                                                \
    X(26, NorwegianLanguage)                                                                                 \
    X(27, PolishLanguage)                                                                                    \
    X(28, PortugueseLanguage)                                                                                \
    X(29, RomanianLanguage)                                                                                  \
    X(30, RussianLanguage)                                                                                   \
    X(31, SerboCroatianLanguage)                                                                             \
    X(32, SlovakLanguage)                                                                                    \
    X(33, SlovenianLanguage)                                                                                 \
    X(34, SpanishLanguage)                                                                                   \
    X(35, SwedishLanguage)                                                                                   \
    X(36, ThaiLanguage)                                                                                      \
    X(37, TurkishLanguage)                                                                                   \
    X(38, UkrainianLanguage)                                                                                 \
    X(39, VietnameseLanguage)                                                                                \
    X(40, ChineseSimplifiedLanguage)                                                                         \
    X(41, ChineseTraditionalLanguage)

namespace LanguageManagement::V2 {

// Turns one row into a class. The class passes itself to BaseLanguage, so each language gets its
// own ByteLoader base, and Instance() is asked for on that type. The # operator makes a string of
// the class name: X(10, EnglishLanguage) gives the class EnglishLanguage with TypeName
// "EnglishLanguage" and Number 10, so renaming a row renames its TypeName too. The member Number
// differs in case from the parameter number and is therefore not replaced.
#define LANGUAGE_MANAGEMENT_V2_DECLARE(number, Name)                                                         \
    class Name : public BaseLanguage<Name> {                                                                 \
    public:                                                                                                  \
        static constexpr std::string_view TypeName = #Name;                                                  \
        static constexpr int Number = number;                                                                \
    };
// Expands to 42 class definitions, from AfrikaansLanguage as 0 to ChineseTraditionalLanguage as
// 41. Macros know no namespaces, so it is the place of this line that puts the classes into
// LanguageManagement::V2. No semicolon follows, as each expansion brings its own. Only the
// declaring macro is undefined afterwards; the list has to stay defined for LoadInstance, which
// applies its own case macro to it. The row for EnglishLanguage must keep the number of
// LanguageManager::English, 10, with which the state starts.
LANGUAGE_MANAGEMENT_V2_LANGUAGES(LANGUAGE_MANAGEMENT_V2_DECLARE)
#undef LANGUAGE_MANAGEMENT_V2_DECLARE

} // namespace LanguageManagement::V2
