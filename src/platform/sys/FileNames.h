#pragma once

// Names of files and folders measured as the file system counts them: in
// bytes of its encoding, not in letters. A letter of Devanagari takes three.

#include <QString>

namespace palvo::sys {

// The longest name one file or folder may have in `folder` (the program
// folder when empty), in bytes.
int MaxFileNameBytes(const QString& folder = {});

// The bytes `name` takes as a file or folder name.
int FileNameBytes(const QString& name);

// The longest start of `name` that takes at most `bytes`, cut between whole
// letters (a letter with its marks stays together).
QString FitFileName(const QString& name, int bytes);

} // namespace palvo::sys
