@echo off
rem A small menu: murv places the cursor at the answer field and the batch
rem file branches on its errorlevel, the highest first; menu.sh is the same
rem menu for a shell. An ended input answers nothing for ever, so three
rem answers in a row that name no choice end the menu.
rem usage: menu.bat [MURV]
set murv=%1
if "%murv%"=="" set murv=murv
set tries=

:ask
cls
echo.
echo    Breakfast
echo.
echo    T  tea
echo    C  coffee
echo    J  juice
echo    Q  quit
echo.
echo    Your choice: [      ]
%murv% 9;19 T C J Q
if errorlevel 4 goto quit
if errorlevel 3 goto juice
if errorlevel 2 goto coffee
if errorlevel 1 goto tea
set tries=%tries%x
if not "%tries%"=="xxx" goto ask
rem The cursor may still stand in the answer field.
echo.
echo    No answer after three tries.
goto end

:tea
set drink=tea
goto serve
:coffee
set drink=coffee
goto serve
:juice
set drink=juice
:serve
echo.
echo    One %drink%, coming up.
goto end

:quit
cls
echo    Goodbye.
:end
set murv=
set tries=
set drink=
