#pragma once

// Copies of the Bible text kept in memory (the fast search) compare this number with the one
// they were read at: replacing the text in the database moves it on.
int GeracaoTextoBiblia();
void TextoBibliaMudou();
