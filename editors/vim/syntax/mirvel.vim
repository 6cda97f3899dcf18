" Vim syntax file
" Language:   Mirvel BASIC
" Filenames:  *.mvl
" The keyword and built-in lists are checked against the interpreter's own
" tables by its test suite (tests/unit/test_editor_support.cpp).

if exists("b:current_syntax")
  finish
endif

syn case ignore
" Names such as LEFT$ and INKEY$ are one word.
syn iskeyword @,48-57,_,$

syn keyword mirvelKeyword alert and append as at beep bell binary break byref byval call case clear
syn keyword mirvelKeyword close cls color colour continue cycle data dclear ddel dec delete dict dim
syn keyword mirvelKeyword div dkeys do dset else elseif end endfunction endif endsel endselect endsub
syn keyword mirvelKeyword endtype erase exit for function gosub goto if import in inc input insert
syn keyword mirvelKeyword inverse is keyremove kill let line local locate loop mat mod name next nop
syn keyword mirvelKeyword normal not open or output pause playsound pop preserve print push random
syn keyword mirvelKeyword read redim restore return reverse seek select sleep sort sound spc split
syn keyword mirvelKeyword step stop string sub swap system tab then to type until using wait wend
syn keyword mirvelKeyword while xor

syn keyword mirvelConstant epsilon euler false inf nan null pi tau true

syn keyword mirvelBuiltin abs acos asc asin atan atan2 atn avg base$ bin bin$ cabs cacos carg casin
syn keyword mirvelBuiltin catan ccos ccosh ceil cexp chr$ clog clog10 cnum complex conj cos cosh csin
syn keyword mirvelBuiltin csinh csqrt ctan ctanh date$ den dget dget$ dhas dlen empty eof exp fileexists
syn keyword mirvelBuiltin find fix floor format$ frac freefile hex hex$ iif imag inkey inkey$ instr
syn keyword mirvelBuiltin instrrev int isinf isnan join$ keyexists lbound lcase$ left$ len ln loc
syn keyword mirvelBuiltin lof log log10 ltrim$ max mid$ min mxadd mxcholesky mxcol mxcols mxcolumns
syn keyword mirvelBuiltin mxcopy mxcross mxdet mxdiag mxdim mxdivel mxdot mxequal mxhadamard mxid
syn keyword mirvelBuiltin mxinv mxiprod mxisum mxjacobi mxlinspace mxlu mxmax mxmean mxmin mxnorm
syn keyword mirvelBuiltin mxones mxorder mxouter mxpow mxpowel mxprint mxprod mxqr mxrank mxreshape
syn keyword mirvelBuiltin mxrnd mxrow mxrows mxscale mxsolve mxsub mxsym mxtrace mxtrans mxvander
syn keyword mirvelBuiltin mxzeros num oct oct$ rabs rat real rect remainder replace$ right$ rinstr
syn keyword mirvelBuiltin rinv rnd round rtrim$ seek sgn sin sinh slice$ space$ spc$ sqr sqrt str$
syn keyword mirvelBuiltin string$ sum tan tanh tell time$ timer token$ trim$ ubound ucase$ val word$

syn match   mirvelLabel     "^\s*\h\w*:\ze\([^=]\|$\)"
syn match   mirvelNumber    "\<\d\+/\d\+[rR]\>"
syn match   mirvelNumber    "\<\d\+\.\=\d*\([eE][-+]\=\d\+\)\=[rRiIjJ]\=\>"
syn match   mirvelNumber    "\.\d\+\([eE][-+]\=\d\+\)\=[rRiIjJ]\=\>"
syn match   mirvelEscape    contained "\\\(x\x\x\|.\)"
syn match   mirvelEscape    contained '""'
syn region  mirvelString    start=+"+ skip=+\\\\\|\\"\|""+ end=+"+ contains=mirvelEscape
syn match   mirvelComment   "'.*$" contains=@Spell
syn region  mirvelComment   start="/'" end="'/" contains=@Spell
syn match   mirvelOperator  "[-+*/\\^&=<>]"

hi def link mirvelKeyword   Statement
hi def link mirvelConstant  Constant
hi def link mirvelBuiltin   Function
hi def link mirvelLabel     Label
hi def link mirvelNumber    Number
hi def link mirvelEscape    SpecialChar
hi def link mirvelString    String
hi def link mirvelComment   Comment
hi def link mirvelOperator  Operator

let b:current_syntax = "mirvel"
