#pragma once
// One function per quenlor-cli command; args are the words after the command name.
// Each returns the process exit status; output is one JSON document on stdout,
// errors go to stderr.

#include <string>
#include <vector>

using Args = std::vector<std::string>;

int RunIndex(const Args& args);   // index LIB
int RunShow(const Args& args);    // show LIB K
int RunText(const Args& args);    // text LIB K
int RunInput(const Args& args);   // input OUT LIB K [LIB2 K2]
int RunRender(const Args& args);  // render LIB K OUT.png|OUT.svg
// gallery LIB OUT.pdf|OUT.svg|OUT.tex [--where EXPR] [--columns-per-row N] [--label number,name,COLUMN...]
int RunGallery(const Args& args);
int RunForce(const Args& args);  // force LIB K [--positions FILE] [--seed S] --steps N [--set NAME=VALUE ...]
int RunConvert(const Args& args);  // convert IN OUT
// table LIB [--columns a,b,...] [--where EXPR] [--sort [-]COL] [--format tsv|csv|json]: TSV by default
int RunTable(const Args& args);
int RunDuplicates(const Args& args);   // duplicates LIB
int RunBatch(const Args& args);        // batch PATTERN_LIB K LIB [--reverse] [--out FILE]
int RunCensus(const Args& args);       // census N1 N2 [options]
int RunCensusMerge(const Args& args);  // census-merge OUT.json SHARD...
