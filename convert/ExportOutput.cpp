// The exporters' output buffer and its file output.
#include "convert/ExportOutput.h"

namespace tavo {

// Pending text is handed to a byte output in one piece, and the file output reports failures of
// opening, writing and explicit closing as ExportWriteError.
ExportWriteError::ExportWriteError() : std::runtime_error("Errore in scrittura") {}

FileOutput::FileOutput(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) throw ExportWriteError();
}

FileOutput::~FileOutput() {
    if (file_) std::fclose(file_);
}

void FileOutput::Write(const char* data, size_t size) {
    if (!file_ || std::fwrite(data, 1, size, file_) != size) throw ExportWriteError();
}

void FileOutput::Close() {
    if (!file_) return;
    const bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    // Cleared before the throw below, so the destructor does not close the same FILE a second
    // time.
    file_ = nullptr;
    if (!ok || !closed) throw ExportWriteError();
}

void ExportBuffer::Flush() {
    if (pending_.empty()) return;
    output_.Write(pending_.data(), pending_.size());
    pending_.clear();
}

} // namespace tavo
