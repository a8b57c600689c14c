// Asks the system's font configuration which installed face holds a character that the game's own
// font lacks. The configuration is read on another thread from the first question, or from
// `ReadAhead`, so that the first text in another script does not hold up its frame.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct FaceFile {
  std::string path;
  // Within a collection file.
  int index = 0;
  // A face of pictures in fixed sizes, rather than outlines, and the pixels to the em of its
  // pictures when the face tells them.
  bool hasOutlines = true;
  float strikePixels = 0;
  bool isColour = false;
  // Lighter than bold, so that its strokes are to be thickened to stand beside the game's font.
  bool isLight = false;

  bool operator==(const FaceFile&) const = default;
};

// What a grapheme asks of its face: what suits it best, a colour picture (an emoji sequence), or a
// letter in the text's colour (a pictograph followed by the text selector U+FE0E).
enum class Presentation { Usual, Emoji, Text };

class FontFinder {
 public:
  FontFinder();
  ~FontFinder();
  FontFinder(const FontFinder&) = delete;

  // Starts reading the configuration and sorting its faces, without waiting.
  void ReadAhead();
  // Waits until they are read.
  void Await() { Read(); }

  // The best face for the code: a bold sans face, or a colour one for a pictograph. Absent when no
  // installed face but those in `broken` holds the code.
  std::optional<FaceFile> Find(char32_t code, std::span<const FaceFile> broken = {}) {
    const std::u32string codes(1, code);
    return Find(std::span(&codes, 1), Presentation::Usual, broken);
  }
  // The same for the letters of one grapheme, written in each of the forms that mean the same, the
  // one it was written in first: the best face that holds every letter of one form, else the best
  // that holds the first letter. An emoji sequence asks for a colour face whatever its first letter;
  // a pictograph asked for as text comes from a face of letters where one holds it.
  std::optional<FaceFile> Find(std::span<const std::u32string> forms, Presentation presentation,
                               std::span<const FaceFile> broken = {});

 private:
  struct Library;
  Library& Read();

  std::future<std::unique_ptr<Library>> reading;
  std::unique_ptr<Library> library;
};
