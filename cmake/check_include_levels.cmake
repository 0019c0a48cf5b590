# Checks every #include of the sources against the levels of the code: which folders and
# which Qt headers each folder's level may use. Run as a test:
#   cmake -DSOURCE_DIR=<dir with the folders, e.g. src> -P check_include_levels.cmake
# Prints one line per forbidden include, "file:line: #include ...: rule", and fails when
# there is one.
#
# The levels (numbers follow the dependencies: a level uses only lower ones):
#   0 base        C++ std only
#   1 engine      the table engine on SQLite; base
#   2 platform    the interfaces to the outside world; base
#   3 store and the headless halves of the subsystems; base, engine, platform, and among
#                 themselves only those of HEADLESS_ORDER below that their row names
#   4 qtplatform  the Qt implementation of platform; base, platform
#   5 shell and the <subsystem>/ui folders: every level below; a ui folder also uses
#                 the ui folders of the subsystems its headless half may use
#   6 app, install, plugins, tools: the programs; every level below
# Levels 0 to 2 include no Qt header at all. A headless subsystem (level 3) may include
# Qt's core only, written with its module (<QtCore/QXmlStreamReader>): the module in the
# path is what shows the check that it is no more, since a QtCore include path reaches
# <QtWidgets/...> as well; a bare <QWidget> or <QtWidgets/...> is refused.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_include_levels: SOURCE_DIR is not set.")
endif()

# The headless folders, lowest first, each with what it may use besides base, engine and
# platform. below(X) is X and every row before it. A folder that does not exist yet has
# no files to check.
set(HEADLESS_ORDER
  "store|"
  # The Datex-J parameter block (DATEXJ_PARAMETER_BLOCK), which the user file stores.
  "datexj_params|store"
  "safety|below(datexj_params)"
  "recipients|below(safety)"
  "payments|below(recipients)"
  "categories|below(payments)"
  "calculators|below(categories)"
  # The rest of datexj: the connection, the pages, the orders.
  "datexj|below(calculators)"
  "analysis|below(datexj)"
  # The ledger's rooms: bookings is the lowest; nothing of the ledger uses run or window
  # but the room itself.
  "ledger/bookings|below(analysis)"
  "ledger/accounts|below(analysis) ledger/bookings"
  "ledger/window|below(analysis) ledger/bookings"
  "ledger/run|below(analysis) ledger/bookings ledger/accounts"
  "ledger/printing|below(analysis)"
  # Snapshots, forecast and simulation work on the whole ledger.
  "planning|below(ledger/printing)"
  # The bank statement import books into the ledger.
  "statements|below(ledger/printing)")

# Files of src/datexj that are the parameter block rather than the rest of datexj, by
# name without extension.
set(DATEXJ_PARAMETER_BLOCK datexj_params)

set(PROGRAMS app install plugins tools)

# --- the table as lists: <unit>_USES, the headless units in order ---
set(headless_units "")
foreach(row IN LISTS HEADLESS_ORDER)
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 unit)
  list(LENGTH parts n)
  set(allowed_text "")
  if(n GREATER 1)
    list(GET parts 1 allowed_text)
  endif()
  set(uses base engine platform)
  string(REPLACE " " ";" allowed_text "${allowed_text}")
  foreach(item IN LISTS allowed_text)
    if(item MATCHES "^below\\((.+)\\)$")
      set(upto ${CMAKE_MATCH_1})
      if(NOT upto IN_LIST headless_units)
        message(FATAL_ERROR "check_include_levels: row ${unit} names below(${upto}), "
                            "which is not a row before it.")
      endif()
      foreach(u IN LISTS headless_units)
        list(APPEND uses ${u})
        if(u STREQUAL upto)
          break()
        endif()
      endforeach()
    elseif(NOT item STREQUAL "")
      list(APPEND uses ${item})
    endif()
  endforeach()
  list(APPEND headless_units ${unit})
  set(USES_${unit} ${uses})
  set(LEVEL_${unit} 3)
endforeach()

set(LEVEL_base 0)
set(USES_base "")
set(LEVEL_engine 1)
set(USES_engine base)
set(LEVEL_platform 2)
set(USES_platform base)
set(LEVEL_qtplatform 4)
set(USES_qtplatform base platform)
set(LEVEL_shell 5)
set(USES_shell base engine platform qtplatform ${headless_units})
foreach(u IN LISTS headless_units)
  set(LEVEL_${u}/ui 5)
  set(ui_uses base engine platform qtplatform shell ${headless_units})
  foreach(v IN LISTS USES_${u})
    if(DEFINED LEVEL_${v} AND LEVEL_${v} EQUAL 3)
      list(APPEND ui_uses ${v}/ui)
    endif()
  endforeach()
  set(USES_${u}/ui ${ui_uses})
endforeach()
set(below_programs base engine platform qtplatform shell ${headless_units})
foreach(u IN LISTS headless_units)
  list(APPEND below_programs ${u}/ui)
endforeach()
foreach(p IN LISTS PROGRAMS)
  set(LEVEL_${p} 6)
  set(USES_${p} ${below_programs})
endforeach()
# The installer's main window (dialog 500) is part of the installer program, not a
# subsystem's ui: the two include each other and nothing else includes either.
set(LEVEL_install/ui 6)
set(USES_install/ui ${below_programs} install)
list(APPEND USES_install install/ui)

# The unit a path below SOURCE_DIR (a file or an include) belongs to, or "" for none.
function(unit_of path out)
  set(unit "")
  if(path MATCHES "^ledger/([a-z_]+)/ui/")
    set(unit ledger/${CMAKE_MATCH_1}/ui)
  elseif(path MATCHES "^ledger/([a-z_]+)/")
    set(unit ledger/${CMAKE_MATCH_1})
  elseif(path MATCHES "^datexj/([a-z_0-9]+)\\.[a-z]+$"
         AND CMAKE_MATCH_1 IN_LIST DATEXJ_PARAMETER_BLOCK)
    set(unit datexj_params)
  elseif(path MATCHES "^([a-z_]+)/ui/")
    set(unit ${CMAKE_MATCH_1}/ui)
  elseif(path MATCHES "^([a-z_]+)/")
    set(unit ${CMAKE_MATCH_1})
  endif()
  set(${out} ${unit} PARENT_SCOPE)
endfunction()

# The line number of the first line of `file` that equals `text`.
function(line_of file text out)
  file(READ ${file} content)
  string(FIND "${content}" "${text}" pos)
  set(line 1)
  if(pos GREATER 0)
    string(SUBSTRING "${content}" 0 ${pos} head)
    string(REGEX MATCHALL "\n" breaks "${head}")
    list(LENGTH breaks n)
    math(EXPR line "${n} + 1")
  endif()
  set(${out} ${line} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
set(faults 0)
foreach(rel IN LISTS sources)
  unit_of(${rel} unit)
  set(file ${SOURCE_DIR}/${rel})
  if(unit STREQUAL "" OR NOT DEFINED LEVEL_${unit})
    message("${file}:1: the folder has no row in the level table (cmake/check_include_levels.cmake)")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  set(level ${LEVEL_${unit}})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(inc IN LISTS includes)
    set(rule "")
    if(inc MATCHES "#[ \t]*include[ \t]*<QtCore/")
      # The headless subsystems may use Qt's core (an XML reader), named with its module
      # so that the check sees it is no more; levels 0 to 2 use no Qt at all.
      if(level LESS 3)
        set(rule "${unit} is level ${level}: levels 0 to 2 include no Qt header")
      endif()
    elseif(inc MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z0-9_]*[/>.]|q[a-z0-9]+\\.h>)")
      if(level LESS 4)
        set(rule "${unit} is level ${level}: levels 0 to 3 include no Qt header but QtCore's, written <QtCore/...>")
      endif()
    elseif(inc MATCHES "#[ \t]*include[ \t]*\"([^\"]+/[^\"]+)\"")
      set(target ${CMAKE_MATCH_1})
      unit_of(${target} used)
      if(used STREQUAL unit)
        continue()
      endif()
      if(used STREQUAL "" OR NOT DEFINED LEVEL_${used})
        set(rule "\"${target}\" lies in no folder of the level table")
      elseif(NOT used IN_LIST USES_${unit})
        string(REPLACE ";" " " allowed "${USES_${unit}}")
        if(allowed STREQUAL "")
          set(allowed "nothing but itself")
        endif()
        set(rule "${unit} (level ${level}) may not use ${used} (level ${LEVEL_${used}}); it may use: ${allowed}")
      endif()
    endif()
    if(NOT rule STREQUAL "")
      string(STRIP "${inc}" shown)
      line_of(${file} "${inc}" line)
      message("${file}:${line}: ${shown}: ${rule}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the levels of the code (${checked} files checked).")
endif()
message("Includes keep the levels: ${checked} files checked.")
