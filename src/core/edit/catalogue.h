#pragma once

// The model and weapon catalogues: "12 - Name" entries, read as comma-delimited text.

#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// Every entry of the text in file order, as comma-delimited reading yields them: an entry
// ends at a comma or a line end, blanks before it are skipped, a quoted entry loses its
// quotes and may hold commas, an empty line gives an empty entry.
std::vector<std::string> ReadCatalogueEntries(std::string_view text);

// Appends the entries of the file to the list. False when the file cannot be read (the list
// is left as it was, and `error` says why when given).
bool LoadCatalogue(const std::string& path, std::vector<std::string>& list,
                   std::string* error = nullptr);

// Removes headings (entries holding "**") and entries that are empty once blanks are
// removed, in one pass.
void FixList(std::vector<std::string>& list);

} // namespace brindle
