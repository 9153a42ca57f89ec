if OBJECT_ID(N'tempdb..#T') is not null drop table #T
select NO_DH, cast(AM_D as nvarchar(20)) AM into #T from HVED /* note /* nested */ */ -- end
delete #T where [NO_DH] = "x"