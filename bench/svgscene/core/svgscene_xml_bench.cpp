// Throughput of the XML reader and writer on a generated 20 MB story-like part, beside a plain
// read of the same bytes from a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "svgscene/core/xml_reader.h"

namespace {

// A story part as page-layout programs write them: CRLF, tabs, namespaced root, nested style
// ranges with many attributes, entity references and some processing instructions.
const std::string& story_text() {
    static const std::string text = [] {
        std::string s =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<idPkg:Story xmlns:idPkg=\"http://ns.example.com/packaging\" DOMVersion=\"18.0\">\r\n"
            "\t<Story Self=\"u1a2\" UserText=\"true\" IsEndnoteStory=\"false\">\r\n";
        for (int i = 0; s.size() < 20u * 1024 * 1024; ++i) {
            std::string n = std::to_string(i);
            s += "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body "
                 "Text\" Justification=\"LeftAlign\" SpaceAfter=\"6\">\r\n"
                 "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/"
                 "[No character style]\" PointSize=\"10.5\" Tracking=\"-5\">\r\n"
                 "\t\t\t\t<Properties><Leading type=\"unit\">13</Leading>"
                 "<AppliedFont type=\"string\">Minion Pro</AppliedFont></Properties>\r\n"
                 "\t\t\t\t<Content>Paragraph " + n +
                 " &amp; its words, &lt;quoted&gt; &#x201C;text&#x201D; that flows on.</Content>\r\n"
                 "\t\t\t\t<Br />\r\n"
                 "\t\t\t\t<?ACE 7?><Content>More text, with \xE2\x80\x94 dashes.</Content>\r\n"
                 "\t\t\t</CharacterStyleRange>\r\n"
                 "\t\t</ParagraphStyleRange>\r\n";
        }
        s += "\t</Story>\r\n</idPkg:Story>\r\n";
        return s;
    }();
    return text;
}

void BM_PlainFileRead(benchmark::State& state) {
    const std::string& text = story_text();
    auto path = std::filesystem::temp_directory_path() / "qv_story_bench.xml";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::string buffer(text.size(), '\0');
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::size_t got = f ? std::fread(buffer.data(), 1, buffer.size(), f) : 0;
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(got);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
    const std::string& text = story_text();
    for (auto _ : state) {
        svgscene::Document doc = svgscene::parse_document(text);
        benchmark::DoNotOptimize(doc.elements);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
    const std::string& text = story_text();
    svgscene::Document doc = svgscene::parse_document(text);
    std::string out;
    for (auto _ : state) {
        out.clear();
        doc.root.write_xml(out);
        benchmark::DoNotOptimize(out.data());
    }
    if (out != text) state.SkipWithError("the written text differs from the input");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

}  // namespace
