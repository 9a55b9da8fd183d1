// The smiley processor's replacement on messages of growing size, with one
// smiley every 50 characters (40 in a 2,000-character message), over a table
// of the size a newsreader ships.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "plugins/smileys/SmileyReplacer.h"

namespace {

std::vector<TSmiley> Table()
{
  std::vector<TSmiley> table;
  const char* faces[] = {":)", ":-)", ";)", ";-)", ":(", ":-(", ":D", ":-D", ":p", ":-p", ":o", ":-o",
                         ":|", ":-|", ":/", ":-/", ":'(", "8)", "8-)", "<3", ":*", ":-*", "^^", "xD"};
  for (const char* face : faces)
    table.push_back({face, std::string("img") + std::to_string(table.size()) + ".gif"});
  for (int i = 0; i < 40; ++i)
    table.push_back({":smiley" + std::to_string(i) + ":", "s" + std::to_string(i) + ".gif"});
  return table;
}

// Words with punctuation and colons that start no smiley, and a smiley of
// the table every 50 characters.
std::string Message(std::size_t size)
{
  const char* smileys[] = {":)", ";-)", ":D", "<3", ":smiley7:", ":'("};
  std::string text;
  for (int i = 0; text.size() < size; ++i) {
    text += "Salut, voici : une phrase & du <texte> ";
    text.resize(std::min(text.size(), std::size_t(i + 1) * 50 - 3), ' ');
    text += smileys[i % 6];
    text += ' ';
  }
  text.resize(size);
  return text;
}

void BM_ReplacePlainText(benchmark::State& state)
{
  const TSmileyReplacer replacer(Table(), "/home/user/.mesnews/");
  const std::string text = Message(std::size_t(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(replacer.Replace(text, mkText));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReplacePlainText)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Complexity(benchmark::oN);

void BM_ReplaceHtml(benchmark::State& state)
{
  const TSmileyReplacer replacer(Table(), "/home/user/.mesnews/");
  const std::string text = Message(std::size_t(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(replacer.Replace(text, mkHtml));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceHtml)->Arg(2000)->Arg(16000)->Complexity(benchmark::oN);

// HTML left open over its whole length: comments and declarations that never
// end (the viewer shows them as text, so they are read on after their "<"),
// and a tag whose quoted value never ends. Each is read once, so the time
// grows with the length as for any message.
void BM_ReplaceHtmlLeftOpen(benchmark::State& state, const char* piece)
{
  const TSmileyReplacer replacer(Table(), "/home/user/.mesnews/");
  std::string text;
  while (text.size() < std::size_t(state.range(0)))
    text += piece;
  for (auto _ : state)
    benchmark::DoNotOptimize(replacer.Replace(text, mkHtml));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK_CAPTURE(BM_ReplaceHtmlLeftOpen, comment, "<!-- :) ")->Range(1 << 16, 1 << 20)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_ReplaceHtmlLeftOpen, declaration, "<!x :) ")->Range(1 << 16, 1 << 20)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_ReplaceHtmlLeftOpen, value, "<a title=\":) ")->Range(1 << 16, 1 << 20)->Complexity(benchmark::oN);

}  // namespace

namespace {

// A damaged or hostile table: one smiley of 3 MB that a message of the same
// letter almost matches everywhere, and the table's whole length in short
// lines that share their beginnings. A message must still cost time in
// proportion to its length.
std::vector<TSmiley> HostileTable()
{
  std::vector<TSmiley> table;
  table.push_back({std::string(std::size_t(3) << 20, 'a') + "b", "big.gif"});
  for (std::size_t i = 1; i < MaxSmileys; ++i)
    table.push_back({std::string(1 + i % 60, 'a') + "c", "s.gif"});
  return table;
}

void BM_ReplaceWithHostileTable(benchmark::State& state)
{
  static const TSmileyReplacer replacer(HostileTable(), "/home/user/.mesnews/");
  const std::string text(std::size_t(state.range(0)), 'a');
  for (auto _ : state)
    benchmark::DoNotOptimize(replacer.Replace(text, mkText));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
  // The process's peak resident size: the table's automaton is most of it.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_ReplaceWithHostileTable)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Complexity(benchmark::oN);

}  // namespace

namespace {

// Loading the hostile table: what building its automaton costs once.
void BM_BuildHostileTable(benchmark::State& state)
{
  const std::vector<TSmiley> table = HostileTable();
  for (auto _ : state)
    benchmark::DoNotOptimize(TSmileyReplacer(table, "/home/user/.mesnews/"));
}
BENCHMARK(BM_BuildHostileTable)->Unit(benchmark::kMillisecond);

}  // namespace
