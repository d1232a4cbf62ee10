/*
 * Reads the whole library into memory once, in the constructor, then walks the section header
 * table. Each dynamic symbol table goes to readSymbols, which looks names up in the string table
 * that section links to, and each dynamic section goes to readFlags. Every header, symbol or entry
 * is taken through copy, which refuses anything not wholly inside the file, so a short or non-ELF
 * file leaves read false.
 */
#pragma once

// What a 64-bit ELF shared library shows the dynamic linker, read from its file: the symbols it
// defines in its dynamic symbol table (those another library loaded into the process can bind
// to), and whether it asks to stay loaded after dlclose (DF_1_NODELETE).

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct DynamicSymbols
{
    struct Symbol
    {
        std::string name;
        // STB_GLOBAL, STB_WEAK or STB_GNU_UNIQUE (one definition for the whole process).
        unsigned char binding = 0;
    };

    // True only when the file is a 64-bit ELF and every section header lay inside it; one that
    // fails part way leaves read false but keeps the symbols already gathered.
    bool read = false;
    std::vector<Symbol> defined;
    // Follows the last DT_FLAGS_1 entry found, and stays false when there is none.
    bool staysLoaded = false;

    explicit DynamicSymbols(const std::string& libraryPath)
    {
        std::ifstream file(libraryPath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        Elf64_Ehdr header {};
        if (!copy(header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
            || header.e_ident[EI_CLASS] != ELFCLASS64)
            return;
        for (unsigned i = 0; i < header.e_shnum; ++i)
        {
            Elf64_Shdr section {};
            if (!copy(section, header.e_shoff + i * sizeof section))
                return;
            if (section.sh_type == SHT_DYNSYM)
                readSymbols(header, section);
            else if (section.sh_type == SHT_DYNAMIC)
                readFlags(section);
        }
        read = true;
    }

private:
    std::vector<char> bytes;

    template <typename Record>
    bool copy(Record& record, Elf64_Off at) const
    {
        // The second test is a subtraction, made only once at is known to be within the file, so
        // at + sizeof record cannot wrap round.
        if (at > bytes.size() || bytes.size() - at < sizeof record)
            return false;
        std::memcpy(&record, bytes.data() + at, sizeof record);
        return true;
    }

    void readSymbols(const Elf64_Ehdr& header, const Elf64_Shdr& symbols)
    {
        Elf64_Shdr names {};
        if (!copy(names, header.e_shoff + symbols.sh_link * sizeof names) || names.sh_offset > bytes.size()
            || bytes.size() - names.sh_offset < names.sh_size)
            return;
        for (Elf64_Off at = symbols.sh_offset; at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size;
             at += sizeof(Elf64_Sym))
        {
            Elf64_Sym symbol {};
            // Undefined symbols are ones the library needs from elsewhere, so they are skipped, as
            // are names that start past the end of the string table.
            if (!copy(symbol, at) || symbol.st_shndx == SHN_UNDEF || symbol.st_name >= names.sh_size)
                continue;
            const char* name = bytes.data() + names.sh_offset + symbol.st_name;
            // strnlen stops at the table's end, so a name lacking its terminator is cut there.
            defined.push_back({ std::string(name, strnlen(name, names.sh_size - symbol.st_name)),
                                static_cast<unsigned char>(ELF64_ST_BIND(symbol.st_info)) });
        }
    }

    void readFlags(const Elf64_Shdr& dynamic)
    {
        for (Elf64_Off at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn))
        {
            Elf64_Dyn entry {};
            if (copy(entry, at) && entry.d_tag == DT_FLAGS_1)
                staysLoaded = (entry.d_un.d_val & DF_1_NODELETE) != 0;
        }
    }
};
