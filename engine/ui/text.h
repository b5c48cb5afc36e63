// An interface text label: one or more lines, a size, colour and alignment, and <b>bold</b> runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"

struct TextRun {
  std::string text;
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

// Lines break at '\n'. With rich text, <b> and </b> switch bold on and off (they nest); an unclosed <b>
// runs to the end, a </b> without an opening one is shown as written. Other tags are plain text.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let the pointer through unless asked

  std::string text;
  float fontSize = 40;  // line height, canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;  // the whole label
  bool richText = true;
  // Lines of one style wider than the box break at spaces (a word wider than the box stays whole).
  bool wrap = false;

  // Runs per line (a line without text has no runs).
  static std::vector<std::vector<TextRun>> ParseLines(std::string_view text, bool richText, bool bold);
  // The text without its tags, as shown.
  std::string PlainText() const;

  void Draw(Renderer& renderer, const DrawContext& context) override;

 private:
  // The lines of the last draw, laid again only when what they depend on changes: parsing and wrapping
  // cost allocations and text measures, and most labels stay the same for many frames.
  struct Layout {
    std::string text;
    bool richText = true, bold = false, wrap = false;
    float width = 0, size = 0;
    const Renderer* renderer = nullptr;
    std::vector<std::vector<TextRun>> lines;
  };
  const std::vector<std::vector<TextRun>>& LinesFor(Renderer& renderer, float width, float size);
  Layout layout_;
  std::vector<float> widths_;  // scratch of a draw
};
