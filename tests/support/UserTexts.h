#pragma once
// The texts users read in the lists, the grids and the reports, written out here once. Tests compare
// what the program shows against these and never against the program's own constants, so that a
// changed wording fails a test instead of changing both sides alike.
#include <string>

namespace usertext {

inline const std::string NoDifferences =
    "Keine Differenzen gefunden basierend auf den eingegebenen Vergleichs-Kriterien";
inline const std::string TotalRow =
    "Festplatten-Platz belegt durch dieses Verzeichnis (inklusive Unterverzeichnisse)";
inline const std::string NoDirs = "Keine offenen Verzeichnisse";
inline const std::string OnlyIn = " existiert nur in Verzeichnis "; // name + OnlyIn + directory
inline const std::string NoPartner = "Kein vergleichbares Verzeichnis gefunden f\xC3\xBCr "; // + directory

// What a directory comparison says about two files, by the code of the difference.
struct CodeText {
    int code;
    const char* text;
};
inline constexpr CodeText Differences[] = {
    {1, "Gr\xC3\xB6\xC3\x9F"
        "e ist ungleich"},
    {2, "Datum/Zeit letzte \xC3\x84nderung ist ungleich"},
    {3, "Attribute sind ungleich"},
    {4, "Gr\xC3\xB6\xC3\x9F"
        "e und Datum/Zeit letzte \xC3\x84nderung sind ungleich"},
    {5, "Gr\xC3\xB6\xC3\x9F"
        "e und Attribute sind ungleich"},
    {6, "Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich"},
    {7, "Gr\xC3\xB6\xC3\x9F"
        "e, Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich"},
    {9, "Fehler beim Vergleich der Dateien gefunden"},
};

inline std::string Difference(int code) {
    for (const CodeText& c : Differences)
        if (c.code == code) return c.text;
    return {};
}

} // namespace usertext
