#pragma once
// The word collector of one pattern-hyphenation run over a text: gathers a word's letters with
// their byte offsets and turns each finished word into break offsets of the text.

#include <cstddef>
#include <string>
#include <vector>

#include "text/shaping/hyphenation_patterns.h"

namespace svgscene {

// Borrows all four parts from the hyphenator that runs it, for the length of one call; one
// thread only. After every flush the word and its offsets are empty and `output` has grown.
struct HyphenWordCollector {
    std::u32string& word;               // lower-case letters of the current word
    std::vector<std::size_t>& offsets;  // byte offset in the text of each letter of `word`
    const HyphenDictionary& dictionary;
    std::vector<std::size_t>& output;   // byte offsets of the text where a hyphen may go

    void append(char32_t letter, std::size_t offset) {
        word.push_back(letter);
        offsets.push_back(offset);
    }

    // Appends the offset of the letter after each break of the current word (unsorted; the
    // hyphenator sorts once at the end), then starts a new word.
    void flush();
};

}  // namespace svgscene
