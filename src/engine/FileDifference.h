#pragma once
// The result of comparing the properties of two listed files: which of size, date and attributes
// differ. The values are those of the difference texts.

enum class FileDifference : int {
    None = 0,       // equal, or no property compared
    Size = 1,       // "Größe ist ungleich"
    Date = 2,       // "Datum/Zeit letzte Änderung ist ungleich"
    Attributes = 3, // "Attribute sind ungleich"
    SizeAndDate = 4,
    SizeAndAttributes = 5,
    DateAndAttributes = 6,
    All = 7,    // size, date and attributes
    Failed = 9, // "Fehler beim Vergleich der Dateien gefunden": a file could not be examined
};
