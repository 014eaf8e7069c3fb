#pragma once
#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/FolderContents.h"
#include "host/SourceRoot.h"

// Walks the source folder into compilation items without following any symbolic link and
// without opening anything but folders: links are left out (a link could lead out of the
// folder), and so are FIFOs, sockets and devices (reading one could wait for ever). Regular files
// and folders that this process may not read are errors, found before any image is written.
//
// Folders are read on several threads, since a large folder's walk is mostly waiting for the
// system's answers on entries; the result is the same as a walk in order on one thread: the
// same items, data list, warnings and errors, in the same order.
class SourceFolderReader {
 public:
  explicit SourceFolderReader(const SourceRoot& root, unsigned threads = DefaultThreadCount());

  FolderContents Read();

  static unsigned DefaultThreadCount();

 private:
  // What reading one folder gave, kept until all folders are read and put in order.
  struct FolderTask {
    CHostFolderItem* folder;
    std::string relativePath;
    // Where the items' paths go: the arena of the worker reading the folder.
    PathArena* paths = nullptr;
    // The folder's subfolders, in the order of its children.
    std::vector<FolderTask*> subfolders;
    struct Message {
      // The number of children added before the message came.
      size_t position;
      bool error;
      std::string text;
    };
    std::vector<Message> messages;
  };

  // The threads that walk beside the calling one; as many as the system lets start.
  std::vector<std::jthread> StartHelpers();
  void RunWorker();
  // Hands the worker's paths over to the result.
  void KeepPaths(PathArena&& paths);
  FolderTask* NextTask();
  void FinishTask();
  FolderTask& AddTask(CHostFolderItem& folder, std::string relativePath);

  void ReadFolder(FolderTask& task);
  void ListFolder(FolderTask& task, int descriptor);
  void AddEntry(FolderTask& task, int folderDescriptor, const std::string& name);
  void AddFolder(FolderTask& task, const std::string& relativePath, const struct stat& status);
  void AddFile(FolderTask& task, int folderDescriptor, const std::string& name, const std::string& relativePath,
               const struct stat& status);
  void SkipLink(FolderTask& task, int folderDescriptor, const std::string& name, const std::string& relativePath);

  // Puts the folders' results together in the walk's order: the data list, counts and messages.
  void Assemble(FolderTask& task);
  void AddToDataList(CHostFileItem& file);

  // The path as messages show it.
  std::string Shown(const std::string& relativePath) const;
  void Warn(FolderTask& task, std::string text);
  void Fail(FolderTask& task, const std::string& relativePath, int error);
  // Whether this process may read the entry; asked of the system only when it could say no.
  bool MayRead(int folderDescriptor, const char* name, int access) const;

  const SourceRoot& m_root;
  const unsigned m_threadCount;
  const bool m_readsEverything;
  FolderContents m_contents;
  CHostFileItem* m_lastFile = nullptr;

  std::mutex m_mutex;
  std::condition_variable m_changed;
  // Every folder's task; a deque, so that the tasks stay where they are while it grows.
  std::deque<FolderTask> m_tasks;
  std::deque<FolderTask*> m_waiting;
  unsigned m_busy = 0;
};
